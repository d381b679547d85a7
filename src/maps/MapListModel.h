#pragma once

#include <QAbstractListModel>

namespace koriv {

// The map catalogue as a list model: one row per entry, in catalogue order,
// named by the entry's title (for display and for screen readers).
class MapListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

} // namespace koriv
