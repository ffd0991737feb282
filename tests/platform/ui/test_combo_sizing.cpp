// Long combo boxes on pages that have not shown yet are not measured item by
// item when the pages around them are laid out, and once shown are as wide
// as a combo box sized by its contents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/combo_sizing.h"

using namespace luvaro;

namespace {

// Counts the reads of the texts below the first row (the box shows the
// first, so it reads that one whatever its sizing).
class counting_model final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    mutable int reads = 0;
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.row() > 0 && role == Qt::DisplayRole) ++reads;
        return QStringListModel::data(index, role);
    }
};

QStringList numbers(int from, int to) {
    QStringList items;
    for (int v = from; v <= to; ++v) items << QString::number(v);
    return items;
}

// A tab page in front and, behind it, a page holding a box of 1..2000.
struct two_tabs {
    QTabWidget tabs;
    QComboBox* box = nullptr;
    counting_model* model = nullptr;
    explicit two_tabs(bool size_when_shown) {
        tabs.addTab(new QLabel("front"), "front");
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        box = new QComboBox(page);
        model = new counting_model(numbers(1, 2000), box);
        box->setModel(model);
        l->addWidget(box);
        l->addStretch(1);
        tabs.addTab(page, "behind");
        if (size_when_shown) size_by_contents_when_shown(box);
        tabs.resize(400, 300);
        tabs.show();
        QApplication::processEvents();
    }
};

TEST(ComboSizing, ABoxBehindAnotherPageIsNotMeasuredUntilItShows) {
    two_tabs t(true);
    (void)t.tabs.minimumSizeHint();  // as the layouts of the window ask
    (void)t.tabs.sizeHint();
    EXPECT_EQ(t.model->reads, 0);

    t.tabs.setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_GT(t.model->reads, 0);  // measured on showing
}

TEST(ComboSizing, AShownBoxIsAsWideAsOneSizedByItsContents) {
    two_tabs late(true);
    two_tabs plain(false);
    late.tabs.setCurrentIndex(1);
    plain.tabs.setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(late.box->sizeHint(), plain.box->sizeHint());
    EXPECT_EQ(late.box->minimumSizeHint(), plain.box->minimumSizeHint());
    EXPECT_EQ(late.box->width(), plain.box->width());
    // The widest item fits.
    EXPECT_GT(late.box->sizeHint().width(), QFontMetrics(late.box->font()).horizontalAdvance("2000"));
    EXPECT_EQ(late.box->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
    // Items changed later size both alike.
    late.model->setStringList(numbers(100000, 100100));
    plain.model->setStringList(numbers(100000, 100100));
    EXPECT_EQ(late.box->sizeHint(), plain.box->sizeHint());
}

// A box already on screen, or one sized some other way, keeps its sizing.
TEST(ComboSizing, ShownOrOtherwiseSizedBoxesAreLeftAsTheyAre) {
    two_tabs shown(false);
    shown.tabs.setCurrentIndex(1);
    QApplication::processEvents();
    size_by_contents_when_shown(shown.box);
    EXPECT_EQ(shown.box->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);

    QComboBox fixed;
    fixed.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    size_by_contents_when_shown(&fixed);
    EXPECT_EQ(fixed.sizeAdjustPolicy(), QComboBox::AdjustToContents);
    size_by_contents_when_shown(nullptr);
}

}  // namespace
