#pragma once
// The one failure type of the program: a signed 32-bit number and a text.
// Positive numbers are the program's own faults; zero or negative numbers
// come from the database layer or the platform.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace kestrel {

class Failure : public std::exception {
public:
    Failure(std::int32_t number, QString description)
        : number_(number), description_(std::move(description)),
          what_(description_.toStdString()) {}

    std::int32_t number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    QString description_;
    std::string what_;
};

// Fixed numbers per kind of failure.
namespace failure {
// From the database layer and the platform (zero or below).
constexpr std::int32_t ConnectFailed = -2147467259;   // cannot open a connection
constexpr std::int32_t ConnectionClosed = -2146824584; // operation on a closed connection
constexpr std::int32_t CommandFailed = -2147217900;   // the server refused or failed a command
constexpr std::int32_t LocalDatabase = -2147217887;   // the local database file
constexpr std::int32_t FileOperation = -2146828235;   // a file could not be found, copied or deleted
constexpr std::int32_t Platform = -2147024891;        // a platform service refused
// The program's own faults (positive).
constexpr std::int32_t InvalidUseOfNull = 94;         // a missing value read where a value is needed
constexpr std::int32_t TypeMismatch = 13;             // a value that is not of the expected kind
constexpr std::int32_t Overflow = 6;                  // a number out of range
constexpr std::int32_t NoCurrentRecord = 3021;        // no row where one is needed
constexpr std::int32_t SubscriptOutOfRange = 9;
} // namespace failure

} // namespace kestrel
