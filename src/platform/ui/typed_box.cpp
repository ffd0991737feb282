#include "platform/ui/typed_box.h"

#include "platform/ui/number_box.h"
#include "platform/ui/paste_guard.h"
#include "platform/ui/typed_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/notifier.h"
#include "platform/shown_text.h"
#include "platform/typed_number.h"

namespace luvaro {

namespace {

constexpr const char* mark_property = "typed_box_mark";
constexpr const char* domain_property = "typed_box_domain";
constexpr const char* caption_property = "typed_box_caption";
// A widget's palette before the mark, kept only when it had one of its own;
// otherwise it goes back to the one it inherits, so that a later skin's
// colours still reach it.
constexpr const char* palette_property = "typed_box_palette";

// Red text on a pale red field: an empty box has no text to turn red, so the
// field itself shows the mark.
const QColor mark_text(220, 0, 0);
const QColor mark_field(255, 214, 214);

QWidget* text_part(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box); combo != nullptr && combo->lineEdit() != nullptr)
        return combo->lineEdit();
    return box;
}

void paint_marked(QWidget* w) {
    w->setProperty(palette_property, w->testAttribute(Qt::WA_SetPalette) ? QVariant::fromValue(w->palette()) : QVariant());
    QPalette p = w->palette();
    p.setColor(QPalette::Text, mark_text);
    p.setColor(QPalette::Base, mark_field);
    w->setPalette(p);
}

void paint_unmarked(QWidget* w) {
    const QVariant own = w->property(palette_property);
    w->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
    w->setProperty(palette_property, QVariant());
}

// What a box holds now, to tell whether it changed since it was marked.
constexpr const char* marked_content_property = "typed_box_marked_content";
constexpr const char* watched_property = "typed_box_watched";

std::optional<QString> content_of(const QWidget* box) {
    if (const auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(box)) return c->currentText();
    if (const auto* n = qobject_cast<const QAbstractSpinBox*>(box)) return n->text();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(box)) return m->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(box)) return t->toPlainText();
    return std::nullopt;
}

// The mark stands for what was refused: once the box holds something else,
// however it got there (typed, pasted, its arrows, a list), the mark goes. A
// window that checks as the text changes marks again with what it holds now.
void drop_mark_on_change(QWidget* box) {
    if (box->property(watched_property).toBool()) return;
    box->setProperty(watched_property, true);
    const auto changed = [box] {
        if (box_mark(box).isEmpty()) return;
        if (content_of(box) != std::optional<QString>(box->property(marked_content_property).toString()))
            mark_box(box, QString());
    };
    if (auto* e = qobject_cast<QLineEdit*>(box)) QObject::connect(e, &QLineEdit::textChanged, box, changed);
    if (auto* c = qobject_cast<QComboBox*>(box)) {
        QObject::connect(c, &QComboBox::editTextChanged, box, changed);
        QObject::connect(c, &QComboBox::currentIndexChanged, box, changed);
    }
    if (auto* n = qobject_cast<QSpinBox*>(box)) QObject::connect(n, &QSpinBox::textChanged, box, changed);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) QObject::connect(d, &QDoubleSpinBox::textChanged, box, changed);
    if (auto* m = qobject_cast<QPlainTextEdit*>(box)) QObject::connect(m, &QPlainTextEdit::textChanged, box, changed);
    if (auto* t = qobject_cast<QTextEdit*>(box)) QObject::connect(t, &QTextEdit::textChanged, box, changed);
}

// Enter in an editable combo box, read by its edit line once and handed no
// further. On a display the key comes to the combo box, which has the focus
// for its edit line; a key sent to the edit line itself comes back to the
// combo box after it, which would hand it to the edit line again.
class enter_keeper final : public QObject {
public:
    explicit enter_keeper(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return QObject::eventFilter(watched, event);
        auto* box = qobject_cast<QComboBox*>(box_.data());  // none once the box is being destroyed
        if (box == nullptr) return QObject::eventFilter(watched, event);
        QLineEdit* line = box->lineEdit();
        if (watched == line) {
            line_had_it_ = true;
            return false;
        }
        if (!line_had_it_ && line != nullptr) QCoreApplication::sendEvent(line, event);
        line_had_it_ = false;
        event->accept();
        return true;
    }

private:
    QPointer<QObject> box_;
    bool line_had_it_ = false;  // the edit line read the Enter now coming to the box
};

// The most a box of that declaration holds, and whether it is one line.
struct box_room {
    int characters;
    bool one_line;
};

box_room room_for(const QString& reader, bool number) {
    static const QStringList names = {"指标名称", "计划名称", "方案名称", "公式名称",
                                      "图表名称", "玩法名称", "指标组合名称", "排列方式的名称"};
    if (number) return {max_number_box_characters, true};
    if (names.contains(reader)) return {max_name_characters, true};
    // what a formula box holds: a flat sum of this length compiles
    if (reader == QStringLiteral("公式") || reader.startsWith(QStringLiteral("公式片段")) ||
        reader.endsWith(QStringLiteral("列表")) || reader == QStringLiteral("指标名称与代码") ||
        reader == QStringLiteral("分布图的指令") || reader == QStringLiteral("自定义走势图的一行"))
        return {max_formula_characters, false};
    if (reader.startsWith(QStringLiteral("自由文本"))) return {max_free_text_characters, true};
    return {max_short_text_characters, false};
}

constexpr const char* room_property = "typed_box_room";
constexpr const char* one_line_property = "typed_box_one_line";
constexpr const char* held_property = "typed_box_held";

// The text the clipboard (or X11's selection) holds, read from its data:
// empty when it holds none. On X11 nothing is there when no program owns it
// (nothing copied yet, or the program that copied has ended); Qt's memo then
// reads data that is not there and ends the program, so such a paste must
// never reach it.
QString copied_text(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr || !data->hasText()) return QString();
    return data->text();
}

// The text a paste brings, whichever way it comes: the paste keys (Ctrl+V,
// Shift+Insert), X11's selection under the middle button, a drop; an empty
// text when nothing is there to paste. Nothing for any other event; the
// menu's 粘贴 is asked where its menu is made.
std::optional<QString> incoming_paste(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Paste)) return std::nullopt;
            return copied_text(QClipboard::Clipboard);
        case QEvent::MouseButtonRelease:
            if (static_cast<const QMouseEvent*>(event)->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return std::nullopt;
            return copied_text(QClipboard::Selection);
        case QEvent::Drop: {
            const QMimeData* data = static_cast<const QDropEvent*>(event)->mimeData();
            if (data == nullptr || !data->hasText()) return QString();
            return data->text();
        }
        default: return std::nullopt;
    }
}

// Where a paste puts its text: the keys and the menu over the selection; the
// middle button and a drop where the pointer stands.
QPoint paste_point(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) return static_cast<const QMouseEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::Drop) return static_cast<const QDropEvent*>(event)->position().toPoint();
    return QPoint(-1, -1);
}

constexpr const char* store_property = "typed_box_store";

// The refusal of a character of text the box's store cannot write and read
// back; none when it holds them all. Line breaks are the room's to judge.
std::optional<std::string> character_refusal(const QWidget* box, const QString& text, bool takes_lines) {
    const std::string name = box_caption(box).toStdString();
    const auto refusal = [&](const std::string& character, const char* why) {
        // a code (U+0000) stands apart from the words after it
        const bool code = !character.empty() && static_cast<unsigned char>(character.back()) < 0x80;
        return name + "中的" + character + (code ? " " : "") + "不能保存（" + why + "），没有放入。框中仍是原来的内容。";
    };
    // half of a surrogate pair: no file holds it, and UTF-8 has no form of it
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return refusal("不完整的字符 U+" + QString::number(c.unicode(), 16).toUpper().toStdString(),
                           "它只是一个字符的一半");
    }
    const std::string utf8 = text.toStdString();
    const std::optional<unstorable_char> c = first_unstorable_char(utf8, box_store(box), takes_lines);
    if (!c) return std::nullopt;
    return refusal(unstorable_char_text(utf8, *c),
                   c->control ? "控制字符存入文件后读不回来" : "它存入的文件是 GBK 编码的文字，其中没有这个字符");
}

// The refusal of a text a box of this room cannot hold; none when it holds it.
std::optional<std::string> line_refusal(const QWidget* box, const QString& text) {
    const int most = box->property(room_property).toInt();
    const bool one_line = box->property(one_line_property).toBool();
    const bool broken = one_line && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')));
    if (text.size() <= most && !broken) {
        // a line break where lines may stand is the reader's to judge
        if (one_line) return character_refusal(box, text, false);
        QString line = text;
        line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        return character_refusal(box, line, false);
    }
    const std::string name = box_caption(box).toStdString();
    return (broken ? name + "只能有一行，换行不能放入。"
                   : name + "最多能放" + std::to_string(most) + "个字符，放入的文字比这更长，没有放入。") +
           "框中仍是原来的内容。";
}

// The 粘贴 of a line box's own menu, by Qt's own words for it (the edit
// line names none of its actions, as a memo's menu does); named so then.
QAction* paste_action(QMenu* menu) {
    const QString words = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) return a;
        if (!a->isSeparator() && a->text().section(QLatin1Char('\t'), 0, 0) == words) {
            a->setObjectName(QStringLiteral("edit-paste"));
            return a;
        }
    }
    return nullptr;
}

// The widget a guard watches while it is whole. Qt hands a widget's last
// events (its children going, its window going) to its event filters while
// its destructor runs, its own parts already gone: a guard asks through
// this, which gives nothing once the destruction has begun, and never calls
// the half-destroyed widget.
template <class T>
T* whole(const QPointer<QObject>& watched) {
    return qobject_cast<T*>(watched.data());
}

// Refuses a paste into a line box past its room before it goes in, however it
// comes: the edit line would cut it at its length without a word. A paste
// with nothing to paste does nothing.
class line_guard final : public QObject {
public:
    line_guard(QWidget* box, QLineEdit* line) : QObject(line), box_(box), line_(line) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QLineEdit* line = whole<QLineEdit>(line_);
        // a greyed or read-only box takes nothing, a paste neither: nothing to tell
        if (line == nullptr || watched != line || line->isReadOnly() || !line->isEnabled() || whole<QWidget>(box_) == nullptr)
            return false;
        if (event->type() == QEvent::ContextMenu && line->contextMenuPolicy() == Qt::DefaultContextMenu) {
            // the menu's 粘贴 asks the room first, as Ctrl+V does
            QMenu* menu = line->createStandardContextMenu();
            if (QAction* paste = paste_action(menu)) {
                QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
                QObject::connect(paste, &QAction::triggered, line, [this, line] {
                    const QString copied = copied_text(QClipboard::Clipboard);
                    if (!copied.isEmpty() && !refused(copied, QPoint(-1, -1))) line->paste();
                });
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            delete menu;
            return true;
        }
        const std::optional<QString> incoming = incoming_paste(event);
        if (!incoming || (!incoming->isEmpty() && !refused(*incoming, paste_point(event)))) return false;
        event->accept();
        return true;
    }

private:
    // Whether incoming, put where the paste puts it, goes past the room; told then.
    bool refused(const QString& incoming, QPoint at) const {
        QLineEdit* line = whole<QLineEdit>(line_);
        QWidget* box = whole<QWidget>(box_);
        if (line == nullptr || box == nullptr) return true;
        QString after = line->text();
        if (at.x() < 0) {
            const int from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            after.replace(from, line->selectedText().size(), incoming);
        } else {
            after.insert(std::clamp(line->cursorPositionAt(at), 0, static_cast<int>(after.size())), incoming);
        }
        const std::optional<std::string> refusal = line_refusal(box, after);
        if (!refusal) return false;
        notify(*refusal);
        return true;
    }

    QPointer<QObject> box_;
    QPointer<QObject> line_;
};

// A text the box cannot hold is refused as it comes, naming the box: the box
// keeps what it held, and nothing of the text is taken cut. A paste is asked
// before it goes in; what gets past that (typing) comes back here: the edit
// line takes one character more than the box holds, so that a longer text
// shows as too long instead of cut by the edit line.
void guard_room(QWidget* box, box_room room) {
    QLineEdit* line = qobject_cast<QLineEdit*>(text_part(box));
    if (line == nullptr) return;
    line->setMaxLength(room.characters + 1);
    box->setProperty(held_property, line->text());
    box->setProperty(one_line_property, room.one_line);
    if (box->property(room_property).isValid()) {
        box->setProperty(room_property, room.characters);
        return;
    }
    box->setProperty(room_property, room.characters);
    line->installEventFilter(new line_guard(box, line));
    QObject::connect(line, &QLineEdit::textChanged, box, [box, line](const QString& now) {
        const std::optional<std::string> refusal = line_refusal(box, now);
        if (!refusal) {
            box->setProperty(held_property, now);
            return;
        }
        const QString held = box->property(held_property).toString();
        const QSignalBlocker quiet(line);
        line->setText(held);
        notify(*refusal);
    });
}

}  // namespace

void keep_enter_in_box(QComboBox* box) {
    constexpr const char* kept = "typed_box_keeps_enter";
    if (box == nullptr || box->property(kept).toBool()) return;
    box->setProperty(kept, true);
    auto* keeper = new enter_keeper(box);
    box->installEventFilter(keeper);
    if (box->lineEdit() != nullptr) box->lineEdit()->installEventFilter(keeper);
}

void mark_box(QWidget* box, const QString& reason) {
    if (box == nullptr) return;
    QWidget* text = text_part(box);
    const bool marked = !box_mark(box).isEmpty();
    if (reason.isEmpty()) {
        if (!marked) return;
        paint_unmarked(text);
        if (text != box) paint_unmarked(box);
        box->setToolTip(QString());
        box->setProperty(mark_property, QVariant());
        return;
    }
    if (!marked) {
        // an editable combo box draws its field itself, around its edit line
        if (text != box) paint_marked(box);
        paint_marked(text);
    }
    // the hint shows as a message does: a long quote in it shortened
    box->setToolTip(QString::fromStdString(shown_text(reason.toStdString())));
    box->setProperty(mark_property, reason);
    if (const std::optional<QString> now = content_of(box)) {
        box->setProperty(marked_content_property, *now);
        drop_mark_on_change(box);
    }
}

QString box_mark(const QWidget* box) {
    return box == nullptr ? QString() : box->property(mark_property).toString();
}

namespace {

// Enter in a declared combo reads the text where it stands: it never becomes
// an item of the list (a list model that takes no rows would empty the box).
void keep_typing_out_of_list(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace

void declare_number_box(QWidget* box, std::int64_t lo, std::int64_t hi, const QString& caption) {
    if (box == nullptr) return;
    keep_typing_out_of_list(box);
    if (!caption.isEmpty()) box->setProperty(caption_property, caption);
    if (auto* number = qobject_cast<number_box*>(box)) {
        if (!caption.isEmpty()) number->setCaption(caption);
        number->setRange(static_cast<int>(std::clamp<std::int64_t>(lo, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())),
                         static_cast<int>(std::clamp<std::int64_t>(hi, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    } else if (auto* spin = qobject_cast<QSpinBox*>(box)) {
        const auto clamp = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
        };
        spin->setRange(clamp(lo), clamp(hi));
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(box)) {
        // a fraction box keeps its decimals; the bounds are whole numbers
        real->setRange(static_cast<double>(lo), static_cast<double>(hi));
        box->setProperty(domain_property, QStringLiteral("数值 %1..%2").arg(lo).arg(hi));
        return;
    }
    box->setProperty(domain_property, QStringLiteral("整数 %1..%2").arg(lo).arg(hi));
    if (qobject_cast<QAbstractSpinBox*>(box) == nullptr) guard_room(box, room_for(QString(), true));
}

void declare_text_box(QWidget* box, const QString& reader, const QString& caption) {
    if (box == nullptr) return;
    keep_typing_out_of_list(box);
    box->setProperty(domain_property, reader);
    if (!caption.isEmpty()) box->setProperty(caption_property, caption);
    guard_room(box, room_for(reader, false));
}

void declare_text_box(QWidget* box, const QString& reader) { declare_text_box(box, reader, QString()); }

namespace {

// Makes a cell's editor a declared box.
class declared_cell_delegate final : public QStyledItemDelegate {
public:
    declared_cell_delegate(QObject* parent, QString reader, QString caption)
        : QStyledItemDelegate(parent), reader_(std::move(reader)), caption_(std::move(caption)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        declare_text_box(editor, reader_, caption_);
        return editor;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // a refusal's message takes the focus while it shows: the editor stays
        // open under it (closing it there would end the edit being refused)
        if (event->type() == QEvent::FocusOut && QApplication::activeModalWidget() != nullptr) return false;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    QString reader_;
    QString caption_;
};

}  // namespace

void declare_cell_column(QAbstractItemView* view, int column, const QString& reader, const QString& caption) {
    if (view == nullptr) return;
    view->setItemDelegateForColumn(column, new declared_cell_delegate(view, reader, caption));
}

namespace {

// The size a memo holds, and the refusal of a text past it.
struct memo_room {
    int lines;
    int characters;
    std::function<std::string(std::size_t)> refusal;  // the memo's own message, where it has one
};

std::optional<std::string> memo_refusal(const QPlainTextEdit* memo, const QString& text, memo_room room, const char* how) {
    const qsizetype lines = text.isEmpty() ? 0 : text.count(QLatin1Char('\n')) + 1;
    if (lines <= room.lines && text.size() <= room.characters) return character_refusal(memo, text, true);
    if (room.refusal) return room.refusal(static_cast<std::size_t>(text.size()));
    return box_caption(memo).toStdString() + "最多能放" + std::to_string(room.lines) + "行、" +
           std::to_string(room.characters) + "个字符，" + how + "有" + std::to_string(lines) + "行、" +
           std::to_string(text.size()) + "个字符，没有放入。框中仍是原来的内容。";
}

// Refuses a paste or a drop past the memo's room before it goes in, so that
// a long text is never laid out on the window thread. A paste with nothing
// to paste does nothing (Qt's memo would read data that is not there).
class memo_guard final : public QObject {
public:
    memo_guard(QPlainTextEdit* memo, memo_room room) : QObject(memo), memo_(memo), room_(std::move(room)) {}
    const memo_room& room() const { return room_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QPlainTextEdit* memo = whole<QPlainTextEdit>(memo_);
        // a greyed memo takes nothing, a paste neither: nothing to tell
        if (memo == nullptr || !memo->isEnabled()) return false;
        if (event->type() == QEvent::ContextMenu && watched == memo->viewport() &&
            memo->contextMenuPolicy() == Qt::DefaultContextMenu) {
            // the menu's 粘贴 asks the room first, as Ctrl+V does
            const auto* e = static_cast<QContextMenuEvent*>(event);
            QMenu* menu = memo->createStandardContextMenu(e->pos());
            if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
                QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
                QObject::connect(paste, &QAction::triggered, memo, [this, memo] {
                    const QString copied = copied_text(QClipboard::Clipboard);
                    if (!copied.isEmpty() && !refused(copied)) memo->paste();
                });
            }
            menu->exec(e->globalPos());
            delete menu;
            return true;
        }
        if (memo->isReadOnly()) return false;
        // the keys come to the memo, the pointer's pastes to its viewport
        if (event->type() != QEvent::KeyPress && watched != memo->viewport()) return false;
        const std::optional<QString> incoming = incoming_paste(event);
        if (!incoming || (!incoming->isEmpty() && !refused(*incoming, paste_point(event)))) return false;
        event->accept();
        return true;
    }

private:
    // Whether incoming, put where the paste puts it (over the selection, or
    // where the pointer stands), goes past the room; told then.
    bool refused(const QString& incoming, QPoint at = QPoint(-1, -1)) const {
        QPlainTextEdit* memo = whole<QPlainTextEdit>(memo_);
        if (memo == nullptr) return true;
        QString after = memo->toPlainText();
        if (at.x() < 0) {
            const QTextCursor sel = memo->textCursor();
            after.replace(sel.selectionStart(), sel.selectionEnd() - sel.selectionStart(), incoming);
        } else {
            after.insert(std::clamp(memo->cursorForPosition(at).position(), 0, static_cast<int>(after.size())), incoming);
        }
        const std::optional<std::string> refusal = memo_refusal(memo, after, room_, "放入后");
        if (!refusal) return false;
        notify(*refusal);
        return true;
    }

    QPointer<QObject> memo_;
    memo_room room_;
};

}  // namespace

void declare_memo(QPlainTextEdit* memo, const QString& reader, const QString& caption, int max_lines, int max_characters,
                  std::function<std::string(std::size_t)> refusal) {
    if (memo == nullptr) return;
    memo->setProperty(domain_property, reader);
    if (!caption.isEmpty()) memo->setProperty(caption_property, caption);
    const memo_room room{max_lines, max_characters, std::move(refusal)};
    auto* guard = new memo_guard(memo, room);
    memo->installEventFilter(guard);
    memo->viewport()->installEventFilter(guard);
    memo->setProperty(held_property, memo->toPlainText());
    // typing (or a paste the guard did not see) past the room: the memo goes back to what it held
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, room] {
        const QString now = memo->toPlainText();
        if (!memo->hasFocus()) {
            memo->setProperty(held_property, now);
            return;
        }
        const std::optional<std::string> refused = memo_refusal(memo, now, room, "框中的文字");
        if (!refused) {
            memo->setProperty(held_property, now);
            return;
        }
        {
            const QSignalBlocker quiet(memo);
            memo->setPlainText(memo->property(held_property).toString());
            memo->moveCursor(QTextCursor::End);
        }
        notify(*refused);
    });
}

bool memo_takes(const QPlainTextEdit* memo, const QString& text) {
    if (memo == nullptr) return true;
    // (the guard has no meta-object of its own: findChild would take any child)
    const memo_guard* guard = nullptr;
    for (const QObject* child : memo->children())
        if (const auto* g = dynamic_cast<const memo_guard*>(child)) guard = g;
    if (guard == nullptr) return true;
    const std::optional<std::string> refused = memo_refusal(memo, text, guard->room(), "放入的文字");
    if (!refused) return true;
    notify(*refused);
    return false;
}

void declare_number_box(QWidget* box, std::int64_t lo, std::int64_t hi) { declare_number_box(box, lo, hi, QString()); }

bool pastes_nothing(const QObject* receiver, const QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease && type != QEvent::Drop) return false;
    if (receiver == nullptr || !receiver->isWidgetType()) return false;
    // the box: the widget the keys come to, or the memo whose viewport the pointer is over
    const auto* box = static_cast<const QWidget*>(receiver);
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(box->parentWidget());
        area != nullptr && area->viewport() == box && type != QEvent::KeyPress)
        box = area;
    const auto* combo = qobject_cast<const QComboBox*>(box);
    const bool text_box = qobject_cast<const QLineEdit*>(box) != nullptr || qobject_cast<const QPlainTextEdit*>(box) != nullptr ||
                          qobject_cast<const QTextEdit*>(box) != nullptr || qobject_cast<const QAbstractSpinBox*>(box) != nullptr ||
                          (combo != nullptr && combo->isEditable());
    if (!text_box) return false;
    const std::optional<QString> incoming = incoming_paste(event);
    return incoming && incoming->isEmpty();
}

QString box_caption(const QWidget* box) {
    if (box == nullptr) return QString();
    const QString caption = box->property(caption_property).toString();
    if (!caption.isEmpty()) return caption;
    // a reader's name up to its colon says what the box is for; a number box
    // declared without a name is this box
    const QString reader = box->property(domain_property).toString();
    if (reader.startsWith(QStringLiteral("整数 ")) || reader.startsWith(QStringLiteral("数值 ")) || reader.isEmpty())
        return QStringLiteral("这个框");
    const qsizetype colon = reader.indexOf(QStringLiteral("："));
    return colon < 0 ? reader : reader.left(colon);
}

void declare_box_store(QWidget* box, text_store_kind store) {
    if (box != nullptr) box->setProperty(store_property, store == text_store_kind::xml ? QStringLiteral("xml") : QString());
}

text_store_kind box_store(const QWidget* box) {
    return box != nullptr && box->property(store_property).toString() == QLatin1String("xml") ? text_store_kind::xml
                                                                                             : text_store_kind::gbk_text;
}

QString box_domain(const QWidget* box) {
    return box == nullptr ? QString() : box->property(domain_property).toString();
}

number_box::number_box(QWidget* parent) : QLineEdit(parent) {
    setText(QStringLiteral("0"));
    declare_number_box(this, lo_, hi_);
    // Enter tells a refusal (keyPressEvent); leaving the box marks it only
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (hasFocus()) return;  // Enter: read above
        take(false);
    });
}

void number_box::setCaption(const QString& caption) {
    caption_ = caption;
    setProperty(caption_property, caption);
}

void number_box::setRange(int lo, int hi) {
    lo_ = lo;
    hi_ = std::max(lo, hi);
    setProperty(domain_property, QStringLiteral("整数 %1..%2").arg(lo_).arg(hi_));
    if (value_ < lo_ || value_ > hi_) setValue(value_);
}

void number_box::setValue(int v) {
    // a number the program sets is brought into the range, as a spin box does
    v = std::clamp(v, lo_, hi_);
    const bool changed = v != value_;
    value_ = v;
    setText(QString::number(v));
    mark_box(this, QString());
    if (changed) emit valueChanged(v);
}

std::expected<std::int32_t, std::string> number_box::reading() const {
    const std::string name = (caption_.isEmpty() ? box_caption(this) : caption_).toStdString();
    return read_typed_number(name, text().toStdString(), lo_, hi_);
}

std::optional<QString> number_box::refusal() const {
    const auto read = reading();
    if (read) return std::nullopt;
    return QString::fromStdString(read.error());
}

std::optional<int> number_box::read() { return take(true); }

void number_box::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!take(true)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

std::optional<int> number_box::take(bool tell) {
    const auto read = reading();
    if (!read) {
        mark_box(this, QString::fromStdString(read.error()));
        if (tell) notify(read.error());
        return std::nullopt;
    }
    mark_box(this, QString());
    if (*read != value_) {
        value_ = *read;
        emit valueChanged(value_);
    }
    return *read;
}

}  // namespace luvaro
