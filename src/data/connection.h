#pragma once
// The connections of the terminal: the two server connections (directory and
// operational) and the local file. State is 0 closed, 1 open.
#include "recordset.h"

#include <QHash>
#include <QVariantList>
#include <vector>

namespace data {

// One parameter of a procedure call, bound by position. The name is
// informational only (and the key under which an output is read back).
struct Param {
    enum class Direction { In, Out };
    enum class Type { Text, Int, Double };

    QString name;
    Direction direction = Direction::In;
    Type type = Type::Text;
    int size = 0;     // characters, for text
    QVariant value;   // inputs; a null value is sent as NULL

    static Param text(const QString& name, const QString& value, int size) {
        return {name, Direction::In, Type::Text, size, value};
    }
    static Param integer(const QString& name, qint32 value) {
        return {name, Direction::In, Type::Int, 0, value};
    }
    static Param number(const QString& name, double value) {
        return {name, Direction::In, Type::Double, 0, value};
    }
    static Param outText(const QString& name, int size) {
        return {name, Direction::Out, Type::Text, size, {}};
    }
    static Param outInteger(const QString& name) { return {name, Direction::Out, Type::Int, 0, {}}; }
    static Param outNumber(const QString& name) { return {name, Direction::Out, Type::Double, 0, {}}; }
};

// What a procedure call gave back: its first row set (empty when it gave
// none) and its output values by parameter name.
struct CallResult {
    Recordset rows;
    QHash<QString, Value> outputs;

    // Fails when no output of that name was declared.
    const Value& out(const QString& name) const;
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual int State() const = 0;
    virtual void Close() = 0;
    // A plain statement with positional '?' parameters: its rows.
    virtual Recordset query(const QString& sql, const QVariantList& params = {}) = 0;
    // A plain statement that changes rows: how many it changed.
    virtual qint64 execute(const QString& sql, const QVariantList& params = {}) = 0;
};

class ServerConnection : public Connection {
public:
    // Opens with an ODBC connection text; the login time-out is always set.
    virtual void open(const QString& connectionText, int loginTimeoutSeconds) = 0;
    // Calls a stored procedure with its parameters in order.
    virtual CallResult call(const QString& procedure, const std::vector<Param>& params) = 0;
};

class LocalConnection : public Connection {
public:
    virtual void open(const QString& path, const QString& user, const QString& password) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

} // namespace data
