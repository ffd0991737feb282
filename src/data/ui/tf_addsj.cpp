#include "data/ui/tf_addsj.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"
#include "data/ui/edit_mask.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {

// ---------------------------------------------------------------- pad rules

void draw_pick_pad::reset(std::int32_t main, std::int32_t extra, std::int32_t main_max, std::int32_t extra_max) {
    main_ = std::max(0, main);
    extra_ = std::max(0, extra);
    main_max_ = main_max;
    extra_max_ = extra_max;
    next_slot_ = 1;
    main_flags_.assign(static_cast<std::size_t>(std::max(0, main_max)) + 1, false);
    extra_flags_.assign(static_cast<std::size_t>(std::max(0, extra_max)) + 1, false);
}

bool draw_pick_pad::pick(std::int32_t n) {
    if (complete() || n < 1) return false;
    auto count = [](const std::vector<bool>& flags) {
        return static_cast<std::int32_t>(std::count(flags.begin(), flags.end(), true));
    };
    if (next_slot_ <= main_) {
        if (n > main_max_) return false;
        main_flags_[static_cast<std::size_t>(n)] = true;
        // More flagged numbers than slots cannot happen: the slot count is
        // reached first and then extra numbers are picked.
        next_slot_ = 1 + count(main_flags_);
    } else {
        if (n > extra_max_) return false;
        extra_flags_[static_cast<std::size_t>(n)] = true;
        next_slot_ = main_ + 1 + count(extra_flags_);
    }
    return true;
}

std::vector<std::int32_t> draw_pick_pad::numbers() const {
    std::vector<std::int32_t> out(static_cast<std::size_t>(main_ + extra_), 0);
    std::size_t i = 0;
    for (std::size_t n = 1; n < main_flags_.size() && i < static_cast<std::size_t>(main_); ++n)
        if (main_flags_[n]) out[i++] = static_cast<std::int32_t>(n);
    i = static_cast<std::size_t>(main_);
    for (std::size_t n = 1; n < extra_flags_.size() && i < out.size(); ++n)
        if (extra_flags_[n]) out[i++] = static_cast<std::int32_t>(n);
    return out;
}

// ---------------------------------------------------------------- labels

QColor label_colour(const QLabel* label) { return label->palette().color(QPalette::Window); }

void set_label_colour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    label->setPalette(pal);
}

namespace {

QLabel* make_cell(QWidget* parent, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFixedSize(30, 30);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    set_label_colour(l, colour);
    l->hide();
    return l;
}

QString two_digits(std::int32_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A draw has main_count main numbers followed by extra_count extra numbers in
// the raw history, whatever play way the working history uses.
std::int32_t raw_main_count() { return std::max(0, main_count); }
std::int32_t raw_extra_count() { return std::max(0, extra_count); }

}  // namespace

// ---------------------------------------------------------------- dialog

Tf_addsj::Tf_addsj(QWidget* parent) : QDialog(parent) {
    setObjectName("f_addsj");
    setWindowTitle("添加开奖数据");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("请在下面的数字中选择开奖号", this));
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    layout->addWidget(Panel1);
    layout->addWidget(new QLabel("已选择好的号码", this));
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    layout->addWidget(Panel2);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("期数:", this));
    e_qs = new QLineEdit(this);
    e_qs->setObjectName("e_qs");
    set_edit_mask(e_qs, "!9999999;1;_");
    row->addWidget(e_qs);
    row->addStretch();
    b_add = new QPushButton("添加", this);
    b_add->setObjectName("b_add");
    b_reset = new QPushButton("重置", this);
    b_reset->setObjectName("b_reset");
    b_cancel = new QPushButton("取消", this);
    b_cancel->setObjectName("b_cancel");
    row->addWidget(b_add);
    row->addWidget(b_reset);
    row->addWidget(b_cancel);
    layout->addLayout(row);
    b_add->setAutoDefault(false);
    b_reset->setAutoDefault(false);
    b_cancel->setAutoDefault(false);

    for (int i = 0; i < tile_count; ++i) {
        tiles[static_cast<std::size_t>(i)] = make_cell(Panel1, two_digits(i + 1), tile_colour());
        tiles[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("tile%1").arg(i + 1));
        tiles[static_cast<std::size_t>(i)]->setMouseTracking(true);
        tiles[static_cast<std::size_t>(i)]->installEventFilter(this);
        picked[static_cast<std::size_t>(i)] = make_cell(Panel2, QString(), main_slot_colour());
        picked[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("picked%1").arg(i + 1));
    }
    connect(b_add, &QPushButton::clicked, this, &Tf_addsj::b_addClick);
    connect(b_reset, &QPushButton::clicked, this, &Tf_addsj::b_resetClick);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    f_addsj = this;
}

Tf_addsj::~Tf_addsj() {
    if (f_addsj == this) f_addsj = nullptr;
}

void Tf_addsj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LayoutPad(4, 10);
    b_resetClick();
}

void Tf_addsj::LayoutPad(int rows, int columns) {
    for (QLabel* t : tiles) t->hide();
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const int i = (r - 1) * columns + c;
            if (i > tile_count) continue;
            QLabel* t = tiles[static_cast<std::size_t>(i - 1)];
            t->move(35 * c - 33, 35 * r - 33);
            t->show();
        }
    }
    Panel1->setFixedSize(35 * columns - 1, 35 * rows - 1);
}

void Tf_addsj::LayoutPicked(int rows, int columns) {
    // All of them: after a change of game fewer slots may be in use than before.
    for (QLabel* l : picked) l->hide();
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const int i = (r - 1) * columns + c;
            if (i > tile_count) continue;
            QLabel* l = picked[static_cast<std::size_t>(i - 1)];
            l->move(35 * c - 33, 35 * r - 33);
            l->show();
        }
    }
    Panel2->setFixedSize(35 * columns - 1, 35 * rows - 1);
}

void Tf_addsj::b_resetClick() {
    pad_.reset(raw_main_count(), raw_extra_count(), main_max, extra_max);
    for (QLabel* t : tiles) set_label_colour(t, tile_colour());
    const int used = std::min(tile_count, pad_.slot_count());
    for (int i = 0; i < tile_count; ++i) {
        QLabel* l = picked[static_cast<std::size_t>(i)];
        if (i < used) l->clear();
        set_label_colour(l, i < pad_.main_slots() ? main_slot_colour() : extra_slot_colour());
    }
    LayoutPicked(1, std::min(tile_count, pad_.slot_count()));
}

void Tf_addsj::rewrite_picked() {
    const auto slots_now = pad_.numbers();
    for (std::size_t i = 0; i < slots_now.size() && i < picked.size(); ++i)
        picked[i]->setText(slots_now[i] == 0 ? QString() : two_digits(slots_now[i]));
}

void Tf_addsj::label1Click(int n) {
    if (n < 1 || n > tile_count || pad_.complete()) return;
    QLabel* tile = tiles[static_cast<std::size_t>(n - 1)];
    const QColor before = label_colour(tile);
    set_label_colour(tile, picked_colour());
    if (!pad_.pick(n)) {
        set_label_colour(tile, before);
        return;
    }
    rewrite_picked();
}

void Tf_addsj::b_addClick() {
    const QString issue_text = masked_text(e_qs);
    if (issue_text.size() != 7) {
        notify("期数必须是七位比如2009001");
        return;
    }
    if (!pad_.complete()) {
        notify("本彩票中，添加的开奖数据不能少于" + std::to_string(pad_.slot_count()) + "个");
        return;
    }
    bool ok = false;
    const std::int32_t issue = issue_text.toInt(&ok);
    if (!ok) {
        notify("期数必须是七位比如2009001");
        return;
    }
    // The raw history may be unsorted while the data-update dialog edits it:
    // look the issue up record by record.
    for (std::int32_t r = 1; r <= raw_draw_data.RecordCount(); ++r) {
        if (raw_draw_data.Record(r).fields[0] == issue) {
            notify("数据库中已经存在此期的记录");
            return;
        }
    }
    const auto slots_now = pad_.numbers();
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, issue);
    for (std::size_t i = 0; i < slots_now.size() && i + 1 < static_cast<std::size_t>(draw_field_count); ++i)
        raw_draw_data.SetFieldValue(static_cast<int>(i + 1), slots_now[i]);
    try {
        raw_draw_data.Save();
    } catch (const error& e) {
        // What is in memory must stay what is on disk: take the new draw out
        // again and keep the dialog open.
        for (std::int32_t r = raw_draw_data.RecordCount(); r >= 1; --r) {
            if (raw_draw_data.Record(r).fields[0] == issue) {
                raw_draw_data.SetRecNo(r);
                raw_draw_data.Delete(false);
                break;
            }
        }
        notify(e.what());
        return;
    }
    accept();
}

bool Tf_addsj::eventFilter(QObject* watched, QEvent* event) {
    auto* tile = qobject_cast<QLabel*>(watched);
    const auto it = tile ? std::find(tiles.begin(), tiles.end(), tile) : tiles.end();
    if (it == tiles.end()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (label_colour(tile) == tile_colour()) set_label_colour(tile, hover_colour());
            break;
        case QEvent::Leave:
            if (label_colour(tile) == hover_colour()) set_label_colour(tile, tile_colour());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // a hovered tile counts as not picked
                if (label_colour(tile) == hover_colour()) set_label_colour(tile, tile_colour());
                label1Click(static_cast<int>(it - tiles.begin()) + 1);
            }
            return true;
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

Tf_addsj& add_dialog() {
    if (f_addsj == nullptr) new Tf_addsj(dialog_owner());
    return *f_addsj;
}

}  // namespace luvaro
