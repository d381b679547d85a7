#include "MapListModel.h"

#include "catalogue/MapCatalogue.h"

namespace koriv {

int MapListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mapCatalogue.size());
}

QVariant MapListModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return mapEntry(index.row()).title.toString();
    default:
        return {};
    }
}

Qt::ItemFlags MapListModel::flags(const QModelIndex &) const
{
    // Enabled but never selectable: a row is shown as current, never as selected.
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace koriv
