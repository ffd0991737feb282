// The light list model of the long issue boxes, under Qt's own model checks
// and inside a combo box as the pages use it.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>

#include "platform/ui/text_list_model.h"

using namespace luvaro;

TEST(TextListModel, AppendsInOneInsertionAndEmptiesThroughTheComboBox) {
    QComboBox box;
    auto* model = new text_list_model(&box);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    box.setModel(model);
    box.setEditable(true);

    model->append({"2026219", "2026220", "2026221"});
    model->append({});
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "2026219");
    EXPECT_EQ(box.itemText(2), "2026221");
    EXPECT_EQ(model->data(model->index(1, 0), Qt::EditRole).toString(), "2026220");
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::DecorationRole).isValid());

    box.setCurrentIndex(2);
    EXPECT_EQ(box.currentText(), "2026221");
    box.clear();
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(model->removeRows(0, 1, {}));  // nothing left to remove

    model->append({"1"});
    EXPECT_EQ(box.count(), 1);
}
