// SHA-256 digests and their lower-case hexadecimal text.
#include "ostrakel/util/sha256.hpp"

#include "ostrakel/util/error.hpp"

#include <openssl/evp.h>

namespace ostrakel {

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    ~State() { EVP_MD_CTX_free(context); }
};

namespace {

void check(int result) {
    // Only allocation failure or a broken crypto library can make these calls fail.
    if (result != 1) {
        throw Error("SHA-256 computation failed in the crypto library");
    }
}

} // namespace

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    if (state_->context == nullptr) {
        throw Error("SHA-256 computation failed in the crypto library");
    }
    check(EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr));
}

Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
    if (!bytes.empty()) {
        check(EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()));
    }
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    check(EVP_DigestFinal_ex(state_->context, digest.data(), &length));
    check(EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr));
    return digest;
}

Sha256Digest sha256(std::string_view bytes) {
    // The algorithm is looked up in the providers once, and each thread keeps one context:
    // both were most of the cost of a short digest.
    static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    struct Context {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        ~Context() { EVP_MD_CTX_free(context); }
    };
    thread_local const Context local;
    if (fetched == nullptr || local.context == nullptr) {
        Sha256Digest digest{};
        unsigned int length = 0;
        check(
            EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr));
        return digest;
    }
    Sha256Digest digest{};
    unsigned int length = 0;
    check(EVP_DigestInit_ex2(local.context, fetched, nullptr));
    check(EVP_DigestUpdate(local.context, bytes.data(), bytes.size()));
    check(EVP_DigestFinal_ex(local.context, digest.data(), &length));
    return digest;
}

std::string hexText(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0f]);
    }
    return out;
}

std::string sha256Hex(std::string_view bytes) {
    return hexText(sha256(bytes));
}

} // namespace ostrakel
