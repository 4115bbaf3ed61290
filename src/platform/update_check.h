#pragma once
// The check of a downloaded update: an Ed25519 signature of the whole file,
// published beside it, verified against the public key of the deployment
// setting update/public_key. The key is written as base64 of its 32 raw
// bytes, as base64 of its DER SubjectPublicKeyInfo, or as a PEM block.
#include <QByteArray>
#include <QString>

namespace platform {

enum class UpdateCheck {
    Genuine,       // the signature matches the file and the key
    NoKey,         // no usable Ed25519 public key is set
    BadSignature,  // the signature is malformed or does not match
    Unreadable,    // the file cannot be read
};

// True when text holds a usable Ed25519 public key.
bool isUpdatePublicKey(const QString& text);

// Checks signature (64 raw bytes) over the bytes of the file at path.
UpdateCheck checkUpdateFile(const QString& path, const QByteArray& signature, const QString& publicKeyText);

} // namespace platform
