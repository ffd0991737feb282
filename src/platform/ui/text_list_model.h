#pragma once
#include <QAbstractListModel>
#include <QStringList>

namespace luvaro {

// The texts of a combo box of thousands of issues: they go in as one
// insertion, where the default model makes an item object for each.
class text_list_model final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return texts_[index.row()];
    }
    bool removeRows(int row, int count, const QModelIndex& parent) override {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > texts_.size()) return false;
        beginRemoveRows({}, row, row + count - 1);
        texts_.remove(row, count);
        endRemoveRows();
        return true;
    }
    void append(const QStringList& more) {
        if (more.isEmpty()) return;
        const auto first = static_cast<int>(texts_.size());
        beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
        texts_ += more;
        endInsertRows();
    }

private:
    QStringList texts_;
};

}  // namespace luvaro
