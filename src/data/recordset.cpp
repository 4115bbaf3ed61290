/*
 * Looks up cells of a result whose rows were all fetched beforehand. A lookup by name first
 * resolves the name to a position with a case-insensitive scan. The lookup by position then checks
 * both the row and the column bounds and returns a reference into the stored rows.
 */
#include "recordset.h"
#include "platform/failure.h"

namespace data {

Recordset::Recordset(QStringList columns, std::vector<std::vector<Value>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

// The scan is linear and the first match wins, so with columns {ID, id} the name "Id" gives 0.
int Recordset::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Value& Recordset::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0)
        throw kestrel::Failure(-2146825023, QStringLiteral("Item cannot be found in the collection "
                                                           "corresponding to the requested name or ordinal."));
    return value(row, c);
}

const Value& Recordset::value(int row, int position) const {
    if (row < 0 || row >= size())
        throw kestrel::Failure(kestrel::failure::NoCurrentRecord,
                               QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // The column is checked against this row's own length, since appendRow does not make rows
    // match the column list.
    if (position < 0 || position >= static_cast<int>(rows_[row].size()))
        throw kestrel::Failure(-2146825023, QStringLiteral("Item cannot be found in the collection "
                                                           "corresponding to the requested name or ordinal."));
    return rows_[row][position];
}

} // namespace data
