/*
 * Reads and writes a module's ROM in pages of 256 bytes, at most four pages or 1024 bytes per
 * call. readrom1 repeats the request for a page while the reply does not mark it as ready, then
 * hands the collected bytes to the caller. writerom1 sends each page in five chunks and follows
 * them with a commit, which is repeated until the device confirms it or the tries run out. A
 * failure does not end either loop: a nonzero result is kept to the end, though a later failure
 * may replace its code.
 */
#include "modulerom.h"

#include "usbtransport.h"

#include <QThread>

#include <algorithm>
#include <cstring>

// Read request, 5 bytes: "j00<page>j" for bank 0 or less, else
// "k0<bank><page>k"; bank character 0x30 + bank, page character
// 0x31 + 4 * pageSet + page index.
// Read reply, 261 bytes: 2 bytes, ready byte ("2" = page ready), 2 bytes,
// then the 256 page bytes.
// Write chunk: "<j|k>1<bank><page><chunk 1..5>" and up to 58 page bytes
// (chunk k carries the bytes from (k - 1) * 58 on, not past byte 255).
// Commit, 6 bytes: "<j|k>1<bank><page><j|k>" and page byte 232; byte 2 of
// its reply is "2" when the page is stored.

namespace {

constexpr int kPageBytes = 256;
constexpr int kMaxPages = 4;
constexpr unsigned long kReadReplyBytes = 261;
constexpr unsigned long kAckReplyBytes = 1000;
constexpr int kReadyRetries = 20;
constexpr int kCommitTries = 6;
constexpr int kChunkBytes = 58;
constexpr int kChunks = 5;
constexpr int kChunkTimeoutMs = 100;

int pageCount(int len)
{
    // Rounds up, so 257 bytes take 2 pages; more than 1024 bytes are cut to 4 pages.
    return len <= 0 ? 0 : std::min((len + kPageBytes - 1) / kPageBytes, kMaxPages);
}

unsigned char pageChar(int pageSet, int page)
{
    // Page index 2 of page set 1 gives 0x31 + 4 + 2 = 0x37, the character "7".
    return static_cast<unsigned char>(0x31 + 4 * pageSet + page);
}

unsigned char bankChar(int bank)
{
    return static_cast<unsigned char>(0x30 + bank);
}

} // namespace

int readrom1(int slot, int bank, unsigned char *dst, int len, int pageSet)
{
    QThread::msleep(20);
    const int pages = pageCount(len);
    if (pages == 0 || !dst)
        return 0;
    const unsigned char lead = bank <= 0 ? 'j' : 'k';
    // Whole pages are collected here because dst may end in the middle of one: a len of 300 reads
    // two pages and copies out 300 bytes.
    unsigned char image[kMaxPages * kPageBytes] = {};
    int result = 0;
    for (int p = 0; p < pages; ++p) {
        // sendText is given no length, so the closing 0 marks the end of the request.
        unsigned char request[6] = {lead, '0', bank <= 0 ? static_cast<unsigned char>('0') : bankChar(bank),
                                    pageChar(pageSet, p), lead, 0};
        unsigned char reply[kReadReplyBytes] = {};
        const auto exchange = [&]() {
            const int sent = sendText(slot, request);
            unsigned long count = kReadReplyBytes;
            const int received = receiveText(slot, reply, count);
            // 1 stands for a failed send and 2 for a failed receive, which wins when both fail.
            if (sent != 0)
                result = received != 0 ? 2 : 1;
            else if (received != 0)
                result = 2;
            // result is not reset within a call, so after the first failure every further exchange
            // ends with a reinitialisation, even one that succeeded.
            if (sent != 0 || received != 0 || result != 0)
                reinitall();
        };
        exchange();
        for (int retry = 0; retry < kReadyRetries && reply[2] != '2'; ++retry) {
            QThread::msleep(60);
            exchange();
        }
        std::memcpy(image + p * kPageBytes, reply + 5, kPageBytes);
    }
    std::memcpy(dst, image, size_t(std::min(len, kMaxPages * kPageBytes)));
    return result;
}

int writerom1(int slot, int bank, unsigned char *data, int len, int pageSet)
{
    const int pages = pageCount(len);
    if (pages == 0 || !data)
        return 0;
    const unsigned char lead = bank == 0 ? 'j' : 'k';
    int result = 0;
    for (int p = 0; p < pages; ++p) {
        unsigned char page[kPageBytes] = {};
        // The rest of the last page is written as zeros: a len of 300 puts 44 bytes into the
        // second page and pads the other 212.
        std::memcpy(page, data + p * kPageBytes, size_t(std::min(kPageBytes, len - p * kPageBytes)));
        const unsigned char header[4] = {lead, '1', bankChar(bank), pageChar(pageSet, p)};

        for (int k = 1; k <= kChunks; ++k) {
            const int from = (k - 1) * kChunkBytes;
            // The fifth chunk starts at byte 232 and carries the remaining 24 bytes.
            const int bytes = std::max(0, std::min(kChunkBytes, kPageBytes - from));
            unsigned char chunk[5 + kChunkBytes];
            std::memcpy(chunk, header, 4);
            chunk[4] = static_cast<unsigned char>('0' + k);
            std::memcpy(chunk + 5, page + from, size_t(bytes));
            if (loggedwrite(slot, chunk, static_cast<unsigned long>(5 + bytes), kChunkTimeoutMs) != 0)
                result = 1;
            unsigned char reply[kAckReplyBytes];
            unsigned long count = kAckReplyBytes;
            // The content of a chunk's reply is not looked at; whether the page was stored is told
            // by the commit reply alone.
            if (receiveText(slot, reply, count) != 0)
                result = 2;
        }

        bool stored = false;
        for (int attempt = 0; attempt < kCommitTries && !stored; ++attempt) {
            QThread::msleep(200);
            unsigned char commit[6] = {header[0], header[1], header[2], header[3], lead, page[4 * kChunkBytes]};
            if (loggedwrite(slot, commit, sizeof commit, kChunkTimeoutMs) != 0)
                result = 1;
            QThread::msleep(10);
            // Zeroed for each try, so that an empty reply does not count as a confirmation.
            unsigned char reply[kAckReplyBytes] = {};
            unsigned long count = kAckReplyBytes;
            if (receiveText(slot, reply, count) != 0)
                result = 2;
            stored = reply[2] == '2';
        }
        if (!stored)
            result = 3;
    }
    return result;
}
