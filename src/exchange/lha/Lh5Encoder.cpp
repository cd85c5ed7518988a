/*
 * Packs a byte buffer into a headerless lh5 bit stream and computes the LHA CRC-16. lh5Compress
 * hands the buffer to an Encoder, whose run walks the input once: every position with three bytes
 * left is hashed into chains, findMatch looks back for the longest earlier match, and a one-step
 * lazy choice picks between the previous position's match and a literal. Emitted codes gather in
 * m_items with their frequencies until a block fills or the input ends. sendBlock then builds
 * Huffman lengths and canonical codes, writes the tables and the codes through BitWriter, and
 * clears the counts for the next block.
 */
#include "exchange/lha/Lh5Encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <vector>

namespace qmz3::exchange {

namespace {

// The window is 8192 bytes, so distances run 1..8192 and (distance - 1) needs at most 13 bits.
constexpr int DicBits = 13;
constexpr int DicSize = 1 << DicBits;
constexpr int MaxMatch = 256;
// A match length L is sent as code 256 + L - 3, so length 256 becomes code 509, the last of the NC
// = 510 codes.
constexpr int Threshold = 3;
// Literal bytes, then one code per match length 3..256.
constexpr int NC = 256 + MaxMatch - Threshold + 1;
// Position codes: the bit length of (distance - 1), 0..13.
constexpr int NP = DicBits + 1;
// Codes of the code-length table.
constexpr int NT = 19;
// Bit widths of the symbol counts written before each table: NT = 19 fits in 5 bits, NC = 510 in
// 9, NP = 14 in 4.
constexpr int TBits = 5;
constexpr int CBits = 9;
constexpr int PBits = 4;
constexpr int MaxCodeLength = 16;
// A block holds at most this many codes (its count is written in 16 bits).
constexpr int BlockCodes = 65535;

// Match finder settings: how many chain links to follow, and when a match is long enough to stop
// looking or to skip the lazy look at the next position.
constexpr int MaxChain = 96;
// When the lazy candidate is already this long, findMatch follows only a quarter of the chain (24
// links).
constexpr int GoodLength = 32;
constexpr int NiceLength = 128;
constexpr int MaxLazy = 64;
// A three-byte match this far back costs more than the three literals.
constexpr int TooFar = 4096;

// Three bytes hash to 15 bits; different triples can share a slot, so findMatch always compares
// the bytes.
constexpr int HashBits = 15;
constexpr int HashSize = 1 << HashBits;
// The chain ring is twice the window, so a link is never overwritten while it can still be used.
constexpr int ChainSize = 2 * DicSize;

// For each byte value, shifts right eight times and XORs 0xA001 whenever a one bit falls out, the
// reflected form that lhaCrc16 consumes.
std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int j = 0; j < 8; ++j) {
            r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        }
        table[i] = static_cast<std::uint16_t>(r);
    }
    return table;
}

// Packs values most significant bit first; between calls fewer than 8 bits wait in m_acc, so a put
// of up to 16 bits cannot overflow it.
class BitWriter
{
public:
    explicit BitWriter(std::size_t reserve) { m_out.reserve(reserve); }

    void put(int count, unsigned value)
    {
        if (count == 0) {
            return;
        }
        // Only the low `count` bits of value are kept.
        m_acc = (m_acc << count) | (value & ((1u << count) - 1));
        m_bits += count;
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.push_back(static_cast<char>((m_acc >> m_bits) & 0xFF));
        }
        // Drops the bits already written, leaving the 0..7 still pending.
        m_acc &= (std::uint64_t(1) << m_bits) - 1;
    }

    std::vector<char> finish()
    {
        if (m_bits > 0) {
            // The last partial byte is padded with zeros on the right: pending bits 101 become
            // 10100000.
            m_out.push_back(static_cast<char>((m_acc << (8 - m_bits)) & 0xFF));
            m_bits = 0;
            m_acc = 0;
        }
        return std::move(m_out);
    }

private:
    std::vector<char> m_out;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
};

// Huffman code lengths for freq[0..n), at most MaxCodeLength bits. Returns the only used symbol
// when fewer than two are used (its length stays 0: it is sent without bits), or -1 for a block
// that uses none; otherwise n.
int makeLengths(const std::uint32_t *freqIn, int n, std::uint8_t *len)
{
    std::fill(len, len + n, 0);
    // Works on a copy, so the halving below leaves the caller's counts alone.
    std::vector<std::uint32_t> freq(freqIn, freqIn + n);
    int used = 0;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (freq[i]) {
            ++used;
            last = i;
        }
    }
    if (used < 2) {
        return last;
    }
    for (;;) {
        // Nodes: leaves 0..n-1, inner nodes after them.
        std::vector<int> parent(2 * n, -1);
        using Item = std::pair<std::uint64_t, int>;
        // A min-heap on count; equal counts come out by lower node number.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
        for (int i = 0; i < n; ++i) {
            if (freq[i]) {
                heap.push({freq[i], i});
            }
        }
        int next = n;
        while (heap.size() > 1) {
            const Item a = heap.top();
            heap.pop();
            const Item b = heap.top();
            heap.pop();
            parent[a.second] = next;
            parent[b.second] = next;
            heap.push({a.first + b.first, next});
            ++next;
        }
        const int root = heap.top().second;
        std::vector<int> depth(next, 0);
        // Each inner node is numbered after its children, so walking down from the highest number
        // reaches every parent before its children; the root keeps depth 0.
        for (int node = next - 1; node >= n; --node) {
            if (node != root) {
                depth[node] = depth[parent[node]] + 1;
            }
        }
        int longest = 0;
        for (int i = 0; i < n; ++i) {
            if (freq[i]) {
                // A leaf is one deeper than its parent. Counts 1, 1, 2: the two 1s merge into node
                // n, which merges with the 2 into the root, giving lengths 2, 2, 1.
                len[i] = static_cast<std::uint8_t>(depth[parent[i]] + 1);
                longest = std::max(longest, int(len[i]));
            }
        }
        if (longest <= MaxCodeLength) {
            return n;
        }
        // Too deep: flatten the counts and build again.
        for (auto &f : freq) {
            if (f) {
                // Rounding up keeps every used count at least 1, so no symbol is lost; the tree is
                // rebuilt until no code passes 16 bits.
                f = (f + 1) / 2;
            }
        }
    }
}

// Canonical codes: shorter codes first, equal lengths in symbol order.
void makeCodes(const std::uint8_t *len, int n, std::uint16_t *code)
{
    // Counts codes per length; count[0] is cleared so unused symbols do not shift the start
    // values. The array has two spare slots because start[i + 1] is written for i = 16.
    std::array<unsigned, MaxCodeLength + 2> count{};
    for (int i = 0; i < n; ++i) {
        ++count[len[i]];
    }
    count[0] = 0;
    std::array<unsigned, MaxCodeLength + 2> start{};
    for (int i = 1; i <= MaxCodeLength; ++i) {
        start[i + 1] = (start[i] + count[i]) << 1;
    }
    // With lengths 2, 2, 1: start[1] = 0 and start[2] = 2, so symbol 2 gets code 0 and symbols 0
    // and 1 get binary 10 and 11.
    for (int i = 0; i < n; ++i) {
        code[i] = len[i] ? static_cast<std::uint16_t>(start[len[i]]++) : 0;
    }
}

class Encoder
{
public:
    // The output reserve is only a guess; -1 in m_head and m_chain means no earlier position.
    Encoder(const unsigned char *data, std::size_t size)
        : m_data(data), m_size(size), m_out(size / 2 + 64), m_head(HashSize, -1), m_chain(ChainSize, -1)
    {
        m_items.reserve(BlockCodes);
    }

    std::vector<char> run()
    {
        const std::size_t n = m_size;
        std::size_t p = 0;
        int prevLen = 0;
        int prevDist = 0;
        bool pending = false;
        // prevLen and prevDist hold the match found at p - 1, and pending means byte p - 1 is not
        // yet sent. If the match at p is no longer, the previous match is emitted; otherwise p - 1
        // goes out as a literal and p's match becomes the candidate. Example: length 4 at p - 1
        // and 6 at p sends a literal, then weighs the 6 against p + 1.
        while (p < n) {
            int curLen = 0;
            int curDist = 0;
            // The last two bytes cannot be hashed, so they are neither searched nor inserted.
            if (p + Threshold <= n) {
                if (prevLen < MaxLazy) {
                    findMatch(p, prevLen, curLen, curDist);
                }
                // Inserted after the search, so a position never matches itself.
                insert(p);
            }
            if (prevLen >= Threshold && curLen <= prevLen) {
                emitMatch(prevLen, prevDist);
                // The match starts at p - 1; p is already inserted, so p + 1 up to the match's
                // last byte are added for later searches.
                const std::size_t end = p - 1 + prevLen;
                for (std::size_t q = p + 1; q < end; ++q) {
                    if (q + Threshold <= n) {
                        insert(q);
                    }
                }
                p = end;
                prevLen = 0;
                pending = false;
                continue;
            }
            if (pending) {
                emitLiteral(m_data[p - 1]);
            }
            pending = true;
            prevLen = curLen;
            prevDist = curDist;
            ++p;
        }
        if (pending) {
            emitLiteral(m_data[n - 1]);
        }
        if (!m_items.empty()) {
            sendBlock();
        }
        return m_out.finish();
    }

private:
    static unsigned hashAt(const unsigned char *s)
    {
        return ((unsigned(s[0]) << 10) ^ (unsigned(s[1]) << 5) ^ unsigned(s[2])) & (HashSize - 1);
    }

    void insert(std::size_t p)
    {
        const unsigned h = hashAt(m_data + p);
        // The slot for p keeps the hash's previous head, linking positions newest to oldest.
        m_chain[p & (ChainSize - 1)] = m_head[h];
        m_head[h] = static_cast<std::int64_t>(p);
    }

    // The longest match for position p that beats `better` (the lazy candidate).
    void findMatch(std::size_t p, int better, int &bestLen, int &bestDist) const
    {
        // A match is capped by MaxMatch and by the bytes left.
        const std::size_t avail = std::min<std::size_t>(MaxMatch, m_size - p);
        if (avail < std::size_t(Threshold)) {
            return;
        }
        const unsigned char *cur = m_data + p;
        int chain = better >= GoodLength ? MaxChain / 4 : MaxChain;
        // Only matches longer than the lazy candidate (and at least 3) are kept; bestLen and
        // bestDist stay untouched when none is found.
        int best = std::max(better, Threshold - 1);
        // Near the end there may be no room for a longer match (nor bytes to compare at `best`).
        if (best >= int(avail)) {
            return;
        }
        std::int64_t cand = m_head[hashAt(cur)];
        const std::int64_t limit = static_cast<std::int64_t>(p) - DicSize;
        // cand >= p - DicSize, so the distance never exceeds 8192.
        while (cand >= 0 && cand > limit - 1 && chain-- > 0) {
            const unsigned char *m = m_data + cand;
            // Testing the byte at `best` first rejects, with one compare, a candidate that cannot
            // beat the current best; bytes 0 and 1 guard against hash collisions.
            if (m[best] == cur[best] && m[0] == cur[0] && m[1] == cur[1]) {
                std::size_t l = 2;
                while (l < avail && m[l] == cur[l]) {
                    ++l;
                }
                const int len = static_cast<int>(l);
                const int dist = static_cast<int>(p - cand);
                // A 3-byte match more than TooFar back is passed over, leaving three literals.
                if (len > best && !(len == Threshold && dist > TooFar)) {
                    best = len;
                    bestLen = len;
                    bestDist = dist;
                    if (len >= NiceLength || l == avail) {
                        break;
                    }
                }
            }
            cand = m_chain[cand & (ChainSize - 1)];
        }
    }

    void emitLiteral(unsigned char c)
    {
        m_items.push_back(c);
        ++m_cFreq[c];
        // The block closes at 65535 items so its count fits the 16-bit field.
        if (m_items.size() == BlockCodes) {
            sendBlock();
        }
    }

    void emitMatch(int len, int dist)
    {
        const unsigned c = 256 + unsigned(len - Threshold);
        const unsigned pv = unsigned(dist - 1);
        // The code sits in the low 16 bits and distance - 1 (at most 8191) above it. Distance 100
        // gives pv 99, which has 7 bits, so position code 7 is counted.
        m_items.push_back(c | (pv << 16));
        ++m_cFreq[c];
        ++m_pFreq[bitLength(pv)];
        if (m_items.size() == BlockCodes) {
            sendBlock();
        }
    }

    static int bitLength(unsigned v)
    {
        int c = 0;
        while (v) {
            v >>= 1;
            ++c;
        }
        return c;
    }

    // The code lengths of the character set as the symbols of the length table: a length k is
    // symbol k + 2; runs of zeros are 0 (one zero), 1 (3..18 zeros, 4 extra bits) or 2 (20 and
    // more, CBits extra bits); 19 zeros are one zero and a run of 18. Both the counting and the
    // writing pass take this one walk, so they cannot disagree. token(symbol, extraBits, extra).
    template <typename Token>
    void walkCLen(int nc, Token token) const
    {
        int i = 0;
        while (i < nc) {
            const int k = m_cLen[i++];
            if (k != 0) {
                token(k + 2, 0, 0u);
                continue;
            }
            int count = 1;
            while (i < nc && m_cLen[i] == 0) {
                ++i;
                ++count;
            }
            if (count <= 2) {
                for (int j = 0; j < count; ++j) {
                    token(0, 0, 0u);
                }
            } else if (count <= 18) {
                // Runs of 3..18 zeros carry 0..15 in 4 extra bits; 25 zeros become symbol 2 with
                // extra 5.
                token(1, 4, unsigned(count - 3));
            } else if (count == 19) {
                token(0, 0, 0u);
                token(1, 4, 15u);
            } else {
                token(2, CBits, unsigned(count - 20));
            }
        }
    }

    void countTFreq(int nc)
    {
        m_tFreq.fill(0);
        walkCLen(nc, [this](int symbol, int, unsigned) { ++m_tFreq[symbol]; });
    }

    void putCode(const std::uint8_t *len, const std::uint16_t *code, int symbol)
    {
        m_out.put(len[symbol], code[symbol]);
    }

    void writePtLen(const std::uint8_t *len, int n, int nbit, int special)
    {
        // Trailing zero lengths are not sent; the remaining count goes first in nbit bits.
        while (n > 0 && len[n - 1] == 0) {
            --n;
        }
        m_out.put(nbit, unsigned(n));
        int i = 0;
        while (i < n) {
            const int k = len[i++];
            if (k <= 6) {
                m_out.put(3, unsigned(k));
            } else {
                // Lengths above 6 go as k - 4 ones and a zero, 3 bits of 111 plus a unary tail:
                // length 8 is 11110.
                m_out.put(k - 3, (1u << (k - 3)) - 2);
            }
            // After the third length, 2 bits tell how many of positions 3..5 are zero and skipped;
            // the position table passes -1 so this never happens there.
            if (i == special) {
                while (i < 6 && len[i] == 0) {
                    ++i;
                }
                m_out.put(2, unsigned(i - 3) & 3);
            }
        }
    }

    void writeCLen(int nc)
    {
        // Each token is its code-length-table code followed by its extra bits; a put of 0 bits
        // writes nothing.
        m_out.put(CBits, unsigned(nc));
        walkCLen(nc, [this](int symbol, int extraBits, unsigned extra) {
            putCode(m_tLen.data(), m_tCode.data(), symbol);
            m_out.put(extraBits, extra);
        });
    }

    // The block is written as item count, code-length table, literal/length table, position table,
    // then the items.
    void sendBlock()
    {
        m_out.put(16, unsigned(m_items.size()));
        const int cRoot = makeLengths(m_cFreq.data(), NC, m_cLen.data());
        makeCodes(m_cLen.data(), NC, m_cCode.data());
        // Fewer than two used codes: both tables are sent as a zero count plus the one symbol,
        // which then costs no bits per item.
        if (cRoot == NC) {
            int nc = NC;
            while (nc > 0 && m_cLen[nc - 1] == 0) {
                --nc;
            }
            countTFreq(nc);
            const int tRoot = makeLengths(m_tFreq.data(), NT, m_tLen.data());
            makeCodes(m_tLen.data(), NT, m_tCode.data());
            if (tRoot == NT) {
                writePtLen(m_tLen.data(), NT, TBits, 3);
            } else {
                m_out.put(TBits, 0);
                // With no symbol used, makeLengths gave -1, written here as 0.
                m_out.put(TBits, unsigned(std::max(tRoot, 0)));
            }
            writeCLen(nc);
        } else {
            m_out.put(TBits, 0);
            m_out.put(TBits, 0);
            m_out.put(CBits, 0);
            m_out.put(CBits, unsigned(std::max(cRoot, 0)));
        }
        const int pRoot = makeLengths(m_pFreq.data(), NP, m_pLen.data());
        makeCodes(m_pLen.data(), NP, m_pCode.data());
        if (pRoot == NP) {
            writePtLen(m_pLen.data(), NP, PBits, -1);
        } else {
            m_out.put(PBits, 0);
            m_out.put(PBits, unsigned(std::max(pRoot, 0)));
        }
        for (const std::uint32_t item : m_items) {
            const unsigned c = item & 0xFFFF;
            putCode(m_cLen.data(), m_cCode.data(), int(c));
            if (c >= 256) {
                const unsigned pv = item >> 16;
                const int bits = bitLength(pv);
                putCode(m_pLen.data(), m_pCode.data(), bits);
                // Below its leading one, pv's remaining bits - 1 bits follow the code; pv 99 sends
                // code 7 and then 6 bits 100011. For pv 0 or 1 the code alone says it.
                if (bits > 1) {
                    m_out.put(bits - 1, pv);
                }
            }
        }
        // Only the counts are reset; lengths and codes are rebuilt for every block.
        m_items.clear();
        m_cFreq.fill(0);
        m_pFreq.fill(0);
    }

    const unsigned char *m_data;
    std::size_t m_size;
    BitWriter m_out;
    std::vector<std::int64_t> m_head;
    std::vector<std::int64_t> m_chain;
    std::vector<std::uint32_t> m_items;
    std::array<std::uint32_t, NC> m_cFreq{};
    std::array<std::uint32_t, NP> m_pFreq{};
    std::array<std::uint32_t, NT> m_tFreq{};
    std::array<std::uint8_t, NC> m_cLen{};
    std::array<std::uint16_t, NC> m_cCode{};
    std::array<std::uint8_t, NP> m_pLen{};
    std::array<std::uint16_t, NP> m_pCode{};
    std::array<std::uint8_t, NT> m_tLen{};
    std::array<std::uint16_t, NT> m_tCode{};
};

} // namespace

std::uint16_t lhaCrc16(const void *data, std::size_t size, std::uint16_t crc)
{
    static const std::array<std::uint16_t, 256> table = makeCrcTable();
    const auto *p = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // One table step per byte; passing an earlier result as crc continues it over the next
        // chunk, as extraction does.
        crc = static_cast<std::uint16_t>(table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
    }
    return crc;
}

QByteArray lh5Compress(const char *data, std::size_t size)
{
    // Empty input gives empty output, not an empty block.
    if (size == 0) {
        return {};
    }
    // The encoder reads the buffer in place, so it must stay valid until run returns.
    Encoder encoder(reinterpret_cast<const unsigned char *>(data), size);
    const std::vector<char> out = encoder.run();
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace qmz3::exchange
