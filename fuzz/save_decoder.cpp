// Feeds arbitrary bytes to the save decoder (Base64 -> AES -> UTF-16 -> JSON -> record). Whatever loads must save and
// load back to the same record. The first byte picks the layer the rest enters at, so deep layers get real coverage:
// 0 the file's text, 1 the JSON document (enciphered here), 2 the deciphered bytes (taken as UTF-16 as they are).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/crypto/aes_cbc.hpp"
#include "engine/crypto/base64.hpp"
#include "engine/crypto/pbkdf2.hpp"
#include "game/progress/encryption_helper.hpp"
#include "game/progress/save_document.hpp"

namespace {

struct Key {
    engine::Bytes key, iv;
};

const Key& SaveKey() {
    static const Key k = [] {
        const ozla::SaveCipherSettings s;
        auto km = *engine::Pbkdf2::HmacSha1(s.passPhrase, s.salt, ozla::EncryptionHelper::kIterations, 48);
        return Key{engine::Bytes(km.begin(), km.begin() + 32), engine::Bytes(km.begin() + 32, km.end())};
    }();
    return k;
}

void CheckRoundTrip(const ozla::GameManager& _record) {
    auto text = ozla::SaveDocument::Encode(_record, true);
    if (!text) std::abort();
    auto back = ozla::SaveDocument::Decode(*text, true);
    if (!back || !(*back == _record)) std::abort();
    // A repaired record is already in range: reading it again repairs nothing.
    std::vector<std::string> repairs;
    if (!ozla::SaveDocument::Read(ozla::SaveDocument::Write(_record), &repairs) || !repairs.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    static const bool init = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)init;
    if (_size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(_data + 1), _size - 1);
    std::string fileText;
    switch (_data[0] % 3) {
        case 0:
            fileText = rest;
            break;
        case 1: {
            auto cipher = ozla::EncryptionHelper::Encrypt(rest);
            if (!cipher) {
                // Not UTF-8: the document reader alone must still cope.
                if (auto record = ozla::SaveDocument::Read(rest)) CheckRoundTrip(*record);
                return 0;
            }
            fileText = *cipher;
            break;
        }
        default: {
            auto cipher = engine::Aes256Cbc::Encrypt(engine::AsBytes(rest), SaveKey().key, SaveKey().iv);
            if (!cipher) std::abort();
            fileText = engine::Base64::Encode(*cipher);
            break;
        }
    }
    if (auto record = ozla::SaveDocument::Decode(fileText, true)) CheckRoundTrip(*record);
    return 0;
}
