// The checksum pass: the checksums and digests of a range of the file, its bytes as shown
// (the pending changes laid over), read once. The blocks come through the block reader in
// order; on the threads that read them each block gets the changes and its CRC-32,
// Adler-32 and byte sum, joined in order with zlib's combine calls; every other value is
// fed the same buffers, each on a thread of its own, so that the pass takes about as long
// as its slowest value alone. It owns no screen and no keyboard: it tells the one who
// asked how far it got, and asks it between blocks whether to stop.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "document/document.h"
#include "search/checksums.h"

using ChecksumSet = std::bitset<checksum_kinds>;
inline ChecksumSet every_checksum() { return ChecksumSet{}.set(); }

class ChecksumReport {
public:
    // The first done bytes of the range are read; called after each block.
    virtual void progress(std::uint64_t done) = 0;
    // Asked right after each progress: true stops the pass there.
    virtual bool stop() = 0;

protected:
    ~ChecksumReport() = default;
};

enum class PassOutcome {
    done,
    stopped,
    failed,  // a read failed and was not retried, or the file ends inside the range
};

struct ChecksumResult {
    PassOutcome outcome = PassOutcome::done;
    // The values wanted, when done; the others empty.
    std::array<ChecksumValue, checksum_kinds> values;
    FileOffset failed_at = 0;  // for failed: the offset of the block that failed
};

[[nodiscard]] ChecksumResult checksum_range(FileOffset first, FileOffset length, ChecksumSet wanted,
                                            ChecksumReport& report);
