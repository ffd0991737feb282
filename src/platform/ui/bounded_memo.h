#pragma once
// A memo that holds no more characters than its command can use. A paste or
// a drop that would take it beyond is refused as it comes, with the window's
// message naming the memo, before the memo lays out any of it: a pasted
// megabyte on one line would hold the window for minutes. What the memo held
// stays.
#include <QPlainTextEdit>
#include <cstddef>
#include <functional>
#include <string>

class QMimeData;

namespace luvaro {

class bounded_memo final : public QPlainTextEdit {
public:
    // refusal: the message for a text of that many characters.
    bounded_memo(QWidget* parent, std::size_t most_characters, std::function<std::string(std::size_t)> refusal);
    std::size_t most_characters() const { return most_; }
    // Whether the memo can hold a text of that many characters; else the
    // refusal is told.
    bool takes(std::size_t characters) const;

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::size_t most_;
    std::function<std::string(std::size_t)> refusal_;
};

}  // namespace luvaro
