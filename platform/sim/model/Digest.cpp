// Salted digests of the keys and pass phrases the simulated firmware is given: it
// keeps no secret itself, only SHA-256 over a random salt and the secret, so that
// neither its model nor its state file ever holds one. And the digest that names the
// host description a state file belongs to.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/sim/model/Features.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {

constexpr U32 kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

U32 rotr(U32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

std::array<U8, 32> sha256(const std::vector<U8>& message)
{
    U32 h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::vector<U8> m = message;
    U64 bits = static_cast<U64>(message.size()) * 8;
    m.push_back(0x80);
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int i = 7; i >= 0; --i)
        m.push_back(static_cast<U8>(bits >> (8 * i)));
    for (size_t block = 0; block < m.size(); block += 64) {
        U32 w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = wireBe32(m.data() + block + 4 * i);
        for (int i = 16; i < 64; ++i) {
            U32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            U32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        U32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            U32 t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
            U32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
    }
    std::array<U8, 32> out;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<U8>(h[i] >> (24 - 8 * j));
    return out;
}

std::string hex(const U8* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string digestOf(const std::string& salt, const U8* text, size_t length)
{
    std::vector<U8> m(salt.begin(), salt.end());
    m.insert(m.end(), text, text + length);
    std::array<U8, 32> d = sha256(m);
    return hex(d.data(), d.size());
}

U64 rotl(U64 x, int n)
{
    return (x << n) | (x >> (64 - n));
}

U64 finalMix(U64 k)
{
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    return k ^ (k >> 33);
}

}  // namespace

// A 128-bit multiply-rotate hash over 16-byte blocks (the last padded with zeros): it
// tells texts apart, which is all a description's digest is for, at a few bytes a cycle
// where SHA-256 would take a noticeable part of a short run.
std::string simTextDigest(std::string_view text)
{
    constexpr U64 c1 = 0x87c37b91114253d5ull, c2 = 0x4cf5ad432745937full;
    U64 h1 = 0, h2 = 0;
    for (size_t at = 0; at < text.size(); at += 16) {
        U8 block[16] = {};
        memcpy(block, text.data() + at, std::min<size_t>(16, text.size() - at));
        const U64 k1 = wireLe64(block), k2 = wireLe64(block + 8);
        h1 ^= rotl(k1 * c1, 31) * c2;
        h1 = (rotl(h1, 27) + h2) * 5 + 0x52dce729;
        h2 ^= rotl(k2 * c2, 33) * c1;
        h2 = (rotl(h2, 31) + h1) * 5 + 0x38495ab5;
    }
    h1 ^= text.size();
    h2 ^= text.size();
    h1 += h2;
    h2 += h1;
    h1 = finalMix(h1);
    h2 = finalMix(h2);
    h1 += h2;
    h2 += h1;
    U8 out[16];
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<U8>(h1 >> (56 - 8 * i));
        out[8 + i] = static_cast<U8>(h2 >> (56 - 8 * i));
    }
    return hex(out, sizeof out);
}

SimSecret simSealSecret(const U8* text, size_t length)
{
    std::random_device random;
    U8 salt[16];
    for (U8& b : salt)
        b = static_cast<U8>(random());
    SimSecret s;
    s.salt = hex(salt, sizeof salt);
    s.digest = digestOf(s.salt, text, length);
    return s;
}

bool simSecretMatches(const SimSecret& s, const U8* text, size_t length)
{
    if (s.empty())
        return false;
    std::string d = digestOf(s.salt, text, length);
    // Compared in full whatever differs first.
    U8 diff = d.size() == s.digest.size() ? 0 : 1;
    for (size_t i = 0; i < d.size() && i < s.digest.size(); ++i)
        diff = static_cast<U8>(diff | (d[i] ^ s.digest[i]));
    return diff == 0;
}
