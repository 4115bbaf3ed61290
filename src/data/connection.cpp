/*
 * Reads a named output of a procedure call back from a CallResult.
 */
#include "connection.h"
#include "platform/failure.h"

namespace data {

const Value& CallResult::out(const QString& name) const {
    auto it = outputs.constFind(name);
    // The lookup uses the exact, case-sensitive name; an undeclared name throws this fixed number
    // and text.
    if (it == outputs.constEnd())
        throw kestrel::Failure(-2146825023, QStringLiteral("Item cannot be found in the collection "
                                                           "corresponding to the requested name or ordinal."));
    return *it;
}

} // namespace data
