/*
 * Builds and fills the two issue boxes of a formula search; both must come from
 * make_search_range_box, because filling relies on their model type.
 */
#include "analysis/ui/search_range_boxes.h"

#include <QStringList>
#include <algorithm>

#include "analysis/formula_search.h"
#include "platform/ui/text_list_model.h"

namespace luvaro {

QComboBox* make_search_range_box(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setModel(new text_list_model(box));
    box->setMinimumContentsLength(10);
    return box;
}

void fill_search_range(QComboBox* from, QComboBox* to) {
    // the forecast row stays in the history, it is only left out here
    QStringList issues;
    for (std::int32_t issue : searchable_issues()) issues.push_back(QString::number(issue));
    for (QComboBox* cb : {from, to}) {
        // The cast is unchecked: a box with another model would be undefined behaviour.
        auto* model = static_cast<text_list_model*>(cb->model());
        model->removeRows(0, model->rowCount(), {});
        model->append(issues);
    }
    const auto count = static_cast<int>(issues.size());
    // 200 issues select indexes 150 to 199, 30 select 0 to 29; none leaves both at -1.
    from->setCurrentIndex(count == 0 ? -1 : std::max(count - 50, 0));
    to->setCurrentIndex(count - 1);
}

}  // namespace luvaro
