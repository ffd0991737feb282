#pragma once
// The one reader of typed numbers, as a box, and the room every declared box
// has: nothing the player types is removed or replaced; what a box cannot
// take is refused naming it.
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "platform/ui/typed_box.h"

namespace luvaro {

// A box for a whole number of minimum()..maximum(): a line the player types
// into, from which nothing is removed or replaced. Its whole text is read on
// Enter, on leaving it and at the command (read): taken exactly, or refused
// naming the box (its caption) and quoting the text, the box marked. Enter
// and the command tell a refusal; leaving only marks, so that a click
// elsewhere never pops up a message. value() is the last number taken;
// valueChanged is sent when a number taken differs from it.
class number_box final : public QLineEdit {
    Q_OBJECT
public:
    explicit number_box(QWidget* parent = nullptr);
    // The name a refusal gives the box.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setRange(int lo, int hi);
    void setMinimum(int lo) { setRange(lo, std::max(lo, hi_)); }
    void setMaximum(int hi) { setRange(std::min(lo_, hi), hi); }
    int minimum() const { return lo_; }
    int maximum() const { return hi_; }
    int value() const { return value_; }
    // Shows v, brought into the range, and takes it, unmarked (a value the
    // program sets is no typing).
    void setValue(int v);
    // The whole text read now: taken (valueChanged if it differs), or refused,
    // marked and told; nothing then.
    std::optional<int> read();
    // The refusal of the text as it stands, or nothing when it reads.
    std::optional<QString> refusal() const;

signals:
    void valueChanged(int value);

protected:
    // Enter reads the box; a refusal keeps the key, so the dialog's default
    // button does not read it a second time
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The whole text through the one reader of typed numbers.
    std::expected<std::int32_t, std::string> reading() const;
    std::optional<int> take(bool tell);
    QString caption_;
    int lo_ = 0;
    int hi_ = 99;
    int value_ = 0;
};

// Every box declared (typed_box.h) holds what its command can use and refuses more as
// it comes, naming the box, and keeping what it held: a formula box
// max_formula_characters, a name one line of max_name_characters, a line of
// free text one line of max_free_text_characters, a number box
// max_number_box_characters, any other max_short_text_characters (lists of
// values as many as a formula). caption names the box in messages (else the
// reader, up to its colon).
void declare_number_box(QWidget* box, std::int64_t lo, std::int64_t hi, const QString& caption);
void declare_text_box(QWidget* box, const QString& reader, const QString& caption);
inline constexpr int max_formula_characters = 32767;
inline constexpr int max_name_characters = 40;
inline constexpr int max_free_text_characters = 200;
inline constexpr int max_number_box_characters = 100;
inline constexpr int max_short_text_characters = 1000;
// The name a message gives the box.
QString box_caption(const QWidget* box);

}  // namespace luvaro
