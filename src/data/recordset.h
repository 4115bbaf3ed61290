#pragma once
// The rows of a query or procedure, all fetched when it executed. Columns
// are read by name (any case), or by position where the caller says so.
#include "value.h"

#include <QStringList>
#include <vector>

namespace data {

class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, std::vector<std::vector<Value>> rows);

    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const QStringList& columns() const { return columns_; }
    // -1 when there is no such column.
    int columnIndex(const QString& name) const;

    // Fails for a row or column that is not there.
    const Value& value(int row, const QString& column) const;
    const Value& value(int row, int position) const;

    void appendRow(std::vector<Value> row) { rows_.push_back(std::move(row)); }
    void setColumns(QStringList c) { columns_ = std::move(c); }

private:
    QStringList columns_;
    std::vector<std::vector<Value>> rows_;
};

} // namespace data
