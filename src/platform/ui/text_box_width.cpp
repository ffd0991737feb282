/*
 * Sets a line box's minimum width from its current text, at once and after each change.
 */
#include "platform/ui/text_box_width.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace luvaro {

void keep_text_whole(QLineEdit* box, int widest) {
    const auto fit = [box, widest] {
        QStyleOptionFrame option;
        option.initFrom(box);
        // the text, the box's own margins each side and its text margins
        const QMargins margins = box->textMargins();
        const int text = QFontMetrics(box->font()).horizontalAdvance(box->text()) + 2 * 4 + margins.left() +
                         margins.right();
        // The style adds its frame to the content width: 100 pixels of text without text margins
        // go in as 108.
        const int wanted = box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, 0), box).width();
        box->setMinimumWidth(std::min(wanted, widest));
    };
    fit();
    // With box as context, the connection ends with it, so fit never uses a dead pointer.
    QObject::connect(box, &QLineEdit::textChanged, box, fit);
}

}  // namespace luvaro
