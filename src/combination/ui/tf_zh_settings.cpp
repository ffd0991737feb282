// Tf_zh: 机选组号 and 过滤后机选, the hidden rotation controls, the tip on bet
// types, the capacity hints of the add buttons and the random-bet command.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QProgressDialog>
#include <QShowEvent>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "combination/condition_tables.h"
#include "combination/random_bets.h"
#include "combination/result_list.h"
#include "combination/ui/tf_zh.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/change_messages.h"
#include "shell/shell_globals.h"
#include "data/ui/sound_player.h"
#include "platform/typed_number.h"
#include "platform/ui/number_box.h"

namespace luvaro {

void Tf_zh::build_random_controls(QWidget* group, QVBoxLayout* layout, QButtonGroup* types) {
    random_source.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    // The rotation wheel: its controls exist but stay hidden.
    rb_xzjz = new QRadioButton("旋转矩阵", group);
    rb_xzjz->setObjectName("rb_xzjz");
    types->addButton(rb_xzjz);
    rb_xzjz->hide();
    cb_xzjz = new QComboBox(group);
    cb_xzjz->setObjectName("cb_xzjz");
    cb_xzjz->addItems({"中六保五", "中五保五", "中五保四", "中六保四", "中四保四"});
    cb_xzjz->setEnabled(false);
    cb_xzjz->hide();
    b_xzsgl = new QPushButton("  过滤后旋转  ", group);
    b_xzsgl->setObjectName("b_xzsgl");
    b_xzsgl->setEnabled(false);
    b_xzsgl->hide();
    layout->addWidget(rb_xzjz);
    layout->addWidget(cb_xzjz);
    layout->addWidget(b_xzsgl);

    // the count under its tick box where the window is narrow (lay_rows_for)
    auto* random = new QGridLayout;
    random_row_ = random;
    cb_jxzh = new QCheckBox("机选组号", group);
    cb_jxzh->setObjectName("cb_jxzh");
    me_jxzh = new QLineEdit(group);
    me_jxzh->setObjectName("me_jxzh");
    me_jxzh->setFixedWidth(me_jxzh->fontMetrics().horizontalAdvance("99999") + 12);
    me_jxzh->setEnabled(false);
    declare_number_box(me_jxzh, 1, 9999, "机选注数");
    cb_glhjx = new QCheckBox("过滤后机选", group);
    cb_glhjx->setObjectName("cb_glhjx");
    cb_glhjx->setEnabled(false);
    random_unit_ = new QLabel("注", group);
    random->addWidget(cb_jxzh, 0, 0, 1, 3);
    random->addWidget(me_jxzh, 1, 0);
    random->addWidget(random_unit_, 1, 1);
    random->setColumnStretch(3, 1);
    layout->addLayout(random);
    layout->addWidget(cb_glhjx);

    m_zqdm = new QLabel(group);
    m_zqdm->setObjectName("m_zqdm");
    m_zqdm->hide();
    layout->addWidget(m_zqdm);

    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QString::fromStdString(builder_hint_text()));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // As tall as its text at its width (the hint is longer on a lotto): the
    // settings around it scroll where the window is short.
    Memo1->viewport()->installEventFilter(this);
    fit_hint_height();
    layout->addWidget(Memo1);

    for (QRadioButton* b : {rb_dx, rb_zx, rb_z6, rb_z3})
        connect(b, &QRadioButton::clicked, this, [this] { rb_dxClick(); });
    connect(rb_xzjz, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rb_xzjzClick();
    });
    connect(cb_jxzh, &QCheckBox::toggled, this, [this] { cb_jxzhClick(); });
    connect(b_xzsgl, &QPushButton::clicked, this, [this] { b_filterClick(); });
}

void Tf_zh::fit_hint_height() {
    if (Memo1 == nullptr) return;
    const int width = std::max(40, Memo1->viewport()->width() - 2 * static_cast<int>(Memo1->document()->documentMargin()));
    const QRect text = Memo1->fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap,
                                                         Memo1->toPlainText());
    const int margins = static_cast<int>(2 * Memo1->document()->documentMargin()) + 2 * Memo1->frameWidth() + 6;
    const int wanted = text.height() + margins;
    if (Memo1->height() == wanted && Memo1->minimumHeight() == wanted) return;
    Memo1->setFixedHeight(wanted);
    // The settings' scroll area sizes the group around the new height now,
    // not when the layout's request comes round: else the hint stands over
    // the group's foot until then.
    if (settings_ != nullptr) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(settings_, &request);
    }
}

void Tf_zh::rb_dxClick() {
    b_xzsgl->setEnabled(false);
    cb_xzjz->setEnabled(false);
    me_jxzh->clear();
}

void Tf_zh::rb_xzjzClick() {
    b_xzsgl->setEnabled(true);
    cb_xzjz->setEnabled(true);
    b_filter->setText("旋转缩水");
    me_jxzh->setEnabled(false);
    me_jxzh->clear();
    b_xzsgl->setText("过滤后旋转");
}

void Tf_zh::cb_jxzhClick() {
    const bool on = cb_jxzh->isChecked();
    me_jxzh->setEnabled(on);
    if (on) me_jxzh->setText("10");
    b_filter->setText(on ? "机选组号" : "常规过滤");
    b_xzsgl->setText("过滤后机选");
    b_xzsgl->setEnabled(on);
    cb_glhjx->setEnabled(on);
}

void Tf_zh::showEvent(QShowEvent* event) {
    ensure_built();
    module_window::showEvent(event);
    // The add buttons of the condition pages tell their tables' capacities.
    const auto hint = [this](const char* name, std::int32_t capacity, const char* what) {
        if (auto* b = findChild<QWidget*>(name))
            b->setToolTip(QString::fromStdString("最多可添加" + std::to_string(capacity) + what));
    };
    hint("b_addselfzb", tselfzb::capacity, "个自定义指标条件");
    hint("b_addanyzh", number_group_table::capacity, "个自设条件");
    hint("b_wsset_add", tail_group_table::capacity, "个出号条件");
}

void Tf_zh::run_random_bets() {
    if (running_) return;
    // the whole text, as typed: "-3" or "1.5" is no count of bets
    const auto count = read_typed_number("机选注数", me_jxzh->text().toStdString(), 1, 9999);
    if (!count) {
        const std::string why = count.error();
        mark_box(me_jxzh, QString::fromStdString(why));
        notify(why);
        me_jxzh->setFocus();
        run_not_done(run_status::refused);
        return;
    }
    mark_box(me_jxzh, {});
    // conditions are judged only when the random bets come from a filter run,
    // whose checks and questions come before the wait window
    const bool filtered = cb_glhjx->isChecked();
    if (filtered) {
        prepared_run ready = builder_->prepare_run(current_settings(), false);
        if (!ready) {
            run_not_done(ready.status());
            return;
        }
        run_with_wait(
            [&](const run_observer& observer) {
                return random_bets_after_filter(*builder_, ready, *count, random_source, observer);
            },
            true);
        return;
    }
    run_with_wait(
        [&](const run_observer& observer) {
            return random_bets(*builder_, current_settings(), *count, false, random_source, observer);
        },
        false);
}

}  // namespace luvaro
