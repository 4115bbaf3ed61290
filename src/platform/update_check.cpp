/*
 * Verifies a detached Ed25519 signature over a whole file with OpenSSL. readKey accepts a key in
 * three written forms and returns null for anything unusable or not Ed25519; both
 * isUpdatePublicKey and checkUpdateFile rely on that null. The unique_ptr deleters free each
 * OpenSSL object on every return path. checkUpdateFile tests the key, then the signature length,
 * then the file. A missing key therefore reports NoKey even when the file is also unreadable.
 */
#include "update_check.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace platform {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

constexpr int RawKeyBytes = 32;
constexpr int SignatureBytes = 64;

Pkey readKey(const QString& text) {
    const QByteArray trimmed = text.trimmed().toLatin1();
    if (trimmed.isEmpty()) return nullptr;
    Pkey key;
    // A PEM block is recognised by its header alone. Any other text must be strict base64, so one
    // stray character makes the key unusable.
    if (trimmed.startsWith("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(trimmed.constData(), static_cast<int>(trimmed.size())));
        if (bio) key.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    } else {
        const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return nullptr;
        const QByteArray& bytes = *decoded;
        // Exactly 32 decoded bytes are taken as a raw Ed25519 key. Any other length is parsed as
        // DER SubjectPublicKeyInfo.
        if (bytes.size() == RawKeyBytes) {
            key.reset(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                  reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                  RawKeyBytes));
        } else {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
            key.reset(d2i_PUBKEY(nullptr, &p, static_cast<long>(bytes.size())));
        }
    }
    // A well-formed key of another type, such as an RSA PEM key, is dropped here so that it counts
    // as no key.
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

} // namespace

bool isUpdatePublicKey(const QString& text) { return readKey(text) != nullptr; }

UpdateCheck checkUpdateFile(const QString& path, const QByteArray& signature, const QString& publicKeyText) {
    const Pkey key = readKey(publicKeyText);
    if (!key) return UpdateCheck::NoKey;
    if (signature.size() != SignatureBytes) return UpdateCheck::BadSignature;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return UpdateCheck::Unreadable;
    // Ed25519 signs the message as a whole: the file is read whole.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return UpdateCheck::Unreadable;

    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // Ed25519 is one-shot: no digest is named, and the whole message goes to EVP_DigestVerify in a
    // single call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return UpdateCheck::BadSignature;
    const int verdict = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                         static_cast<size_t>(signature.size()),
                                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()));
    return verdict == 1 ? UpdateCheck::Genuine : UpdateCheck::BadSignature;
}

} // namespace platform
