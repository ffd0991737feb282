/*
 * Asks for the conditions of a kill search and closes with OK only when they can be used. FormShow
 * must be called with the issues of the draws before each showing, since it fills both issue lists
 * and keeps the draw count the final check needs. Button1Click checks the boxes through
 * settings(), and the caller reads the same values with settings() once the dialog is accepted.
 * The issue range travels as list positions, not issue numbers, so it holds only for the list
 * passed to FormShow.
 */
#include "forecast/ui/tf_bh_search_set.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <expected>
#include <string>
#include <utility>

#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/text_list_model.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

namespace {

// The list is just an offer: the box is editable and can hold any text, so its number has to be
// checked when it is read.
QComboBox* number_combo(QWidget* parent, const char* name, int last, const char* text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    for (int v = 1; v <= last; ++v) c->addItem(QString::number(v));
    c->setEditText(text);
    declare_number_box(c, 1, INT32_MAX);  // read by positive()
    return c;
}

QComboBox* issue_combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // FormShow casts the model of these boxes to text_list_model without a check, so both must
    // keep this type. The box is the parent of the model and deletes it.
    c->setModel(new text_list_model(c));
    c->setMaxVisibleItems(20);
    return c;
}

// The parameters the lists offer: a search runs every parameter of the range,
// so a typed one past the list would run for days.
constexpr int most_parameter = 800;

// Blanks around the number are accepted, so " 5 " gives 5. Empty text, letters, a number too large
// for int, 0 and negatives all give nothing.
std::optional<std::int32_t> positive(const QComboBox* c) {
    bool good = false;
    const int v = c->currentText().trimmed().toInt(&good);
    if (!good || v < 1) return std::nullopt;
    return v;
}

// Used by settings() and by Button1Click, so the message and the mark on the box name it alike.
constexpr const char* parameter_from_box = "可用变换参数的下限";
constexpr const char* parameter_to_box = "可用变换参数的上限";

// A parameter box's number of 1..most_parameter, else the refusal naming it.
std::expected<std::int32_t, std::string> parameter(const QComboBox* c, const char* name) {
    return read_typed_number(name, c->currentText().toStdString(), 1, most_parameter);
}

}  // namespace

Tf_bh_search_set::Tf_bh_search_set(QWidget* parent) : QDialog(parent) {
    setObjectName("f_bh_search_set");
    setWindowTitle("变换搜索条件设置");
    auto* layout = new QVBoxLayout(this);

    auto* features = new QGroupBox("分析特性", this);
    auto* fl = new QHBoxLayout(features);
    cb_repeat = new QCheckBox("重复", features);
    cb_repeat->setObjectName("cb_repeat");
    cb_repeat->setChecked(true);
    cb_zx = new QCheckBox("左斜", features);
    cb_zx->setObjectName("cb_zx");
    cb_yx = new QCheckBox("右斜", features);
    cb_yx->setObjectName("cb_yx");
    fl->addWidget(cb_repeat);
    fl->addWidget(cb_zx);
    fl->addWidget(cb_yx);
    fl->addStretch(1);
    layout->addWidget(features);

    auto* grid = new QGridLayout;
    combo_cs = number_combo(this, "combo_cs", 20, "5");
    grid->addWidget(new QLabel("次数极限", this), 0, 0);
    grid->addWidget(combo_cs, 0, 1);
    combo_param_from = number_combo(this, "combo_param_from", most_parameter, "1");
    combo_param = number_combo(this, "combo_param", most_parameter, "20");
    // A mark left by Button1Click goes away as soon as the text is edited, without waiting for the
    // next OK.
    for (QComboBox* c : {combo_param_from, combo_param})
        connect(c, &QComboBox::editTextChanged, c, [c] { mark_box(c, QString()); });
    auto* params = new QHBoxLayout;
    params->addWidget(combo_param_from);
    params->addWidget(new QLabel("<=可用变换参数<=", this));
    params->addWidget(combo_param);
    grid->addLayout(params, 1, 0, 1, 4);
    combo_qsfrom = issue_combo(this, "combo_qsfrom");
    combo_qsto = issue_combo(this, "combo_qsto");
    auto* issues = new QHBoxLayout;
    issues->addWidget(new QLabel("要预测的范围从", this));
    issues->addWidget(combo_qsfrom, 1);
    issues->addWidget(new QLabel("期至", this));
    issues->addWidget(combo_qsto, 1);
    issues->addWidget(new QLabel("期", this));
    grid->addLayout(issues, 2, 0, 1, 4);
    layout->addLayout(grid);

    ok_cancel_options o;
    o.ok_name = "Button1";
    o.cancel_name = "Button2";
    o.ok_click = row_click::caller;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    Button1 = row.ok;
    Button2 = row.cancel;
    layout->addLayout(row.row);
    // OK leads to the checks first, and Button1Click calls accept() once they have passed; a
    // refusal leaves the dialog open with the entries in place.
    connect(Button1, &QPushButton::clicked, this, &Tf_bh_search_set::Button1Click);
}

// The lists hold one item per draw in the order given, then one for the issue not yet drawn, whose
// index is therefore draw_count_. With 100 draws the items run from 0 to 100.
void Tf_bh_search_set::FormShow(const std::vector<std::int32_t>& issues) {
    draw_count_ = static_cast<std::int32_t>(issues.size());
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(issues.size()) + 1);
    for (const std::int32_t i : issues) texts << QString::number(i);
    texts << "未开奖期";
    for (QComboBox* c : {combo_qsfrom, combo_qsto}) {
        auto* model = static_cast<text_list_model*>(c->model());
        // The lists are kept between showings, so the old issues are removed before the new ones
        // are appended. The test skips the first showing, when there is no row to remove.
        if (model->rowCount() > 0) model->removeRows(0, model->rowCount(), {});
        model->append(texts);
    }
    // With 100 draws the range starts at index 95, which takes in the last five draws and the
    // undrawn issue at index 100. With five draws or fewer it starts at the first one.
    combo_qsfrom->setCurrentIndex(draw_count_ > 5 ? draw_count_ - 5 : 0);
    combo_qsto->setCurrentIndex(draw_count_);
}

// Gives up at the first box it cannot use and names that one in message, which may be null. The
// order of the issue range is not looked at here; Button1Click does that.
std::optional<transform_search_settings> Tf_bh_search_set::settings(std::string* message) const {
    const auto fail = [message](const char* m) -> std::optional<transform_search_settings> {
        // The text is copied at once, as the error strings passed in belong to locals of
        // settings().
        if (message != nullptr) *message = m;
        return std::nullopt;
    };
    transform_search_settings s;
    s.repeat = cb_repeat->isChecked();
    s.left = cb_zx->isChecked();
    s.right = cb_yx->isChecked();
    const auto limit = positive(combo_cs);
    if (!limit) return fail("次数极限必须是正整数。");
    const auto from = parameter(combo_param_from, parameter_from_box);
    if (!from) return fail(from.error().c_str());
    const auto to = parameter(combo_param, parameter_to_box);
    if (!to) return fail(to.error().c_str());
    s.limit = *limit;
    s.parameter_from = *from;
    s.parameter_to = *to;
    s.from_index = combo_qsfrom->currentIndex();
    s.to_index = combo_qsto->currentIndex();
    return s;
}

// Checks the order of the issues, then the numbers in the boxes, then the settings as a whole. An
// equal start and end is allowed.
void Tf_bh_search_set::Button1Click() {
    if (combo_qsto->currentIndex() < combo_qsfrom->currentIndex()) {
        notify("终止期数不能小于起始期数，请重新设置。");
        return;
    }
    // the parameter boxes are marked where they cannot be used
    for (const auto& [box, name] : {std::pair{combo_param_from, parameter_from_box}, std::pair{combo_param, parameter_to_box}}) {
        const auto v = parameter(box, name);
        // Both boxes are gone through before any message, so two bad parameters are marked
        // together although the message names just the first. A usable box gets an empty text,
        // which clears an earlier mark.
        mark_box(box, v ? QString() : QString::fromStdString(v.error()));
    }
    std::string message;
    const std::optional<transform_search_settings> s = settings(&message);
    if (!s) {
        notify(message);
        return;
    }
    // Comes last because it needs complete settings, and it takes the draw count from the latest
    // FormShow.
    if (const auto fault = search_settings_fault(*s, draw_count_)) {
        notify(*fault);
        return;
    }
    accept();
}

}  // namespace luvaro
