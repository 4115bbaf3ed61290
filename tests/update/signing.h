#pragma once
// An Ed25519 key pair made for one test, and signatures made with it.
#include <QByteArray>
#include <QString>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace testing {

class SigningKey {
public:
    SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~SigningKey() { EVP_PKEY_free(key_); }
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // The public key as the setting holds it: base64 of its 32 raw bytes.
    QString publicKeyText() const {
        unsigned char raw[32];
        size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &length);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(length)).toBase64());
    }

    // The public key as a PEM block.
    QString publicKeyPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        const QString pem = QString::fromLatin1(data, int(length));
        BIO_free(bio);
        return pem;
    }

    QByteArray sign(const QByteArray& message) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, signature, &length, reinterpret_cast<const unsigned char*>(message.constData()),
                       size_t(message.size()));
        EVP_MD_CTX_free(ctx);
        return QByteArray(reinterpret_cast<const char*>(signature), int(length));
    }

private:
    EVP_PKEY* key_;
};

} // namespace testing
