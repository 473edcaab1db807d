// Feeds arbitrary bytes to the recording reader (src/app/Recording). Beyond
// "no crash, no leak", a file that reads must read again the same after it
// is written back line by line, since the format is what the recorder writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Recording.h"

namespace {

using namespace Vantor::App;

// The recording written again: header, frames, then the matches and
// checkpoints of each frame in the recorder's order, then the end.
std::string Rewrite(const Recording& r) {
    std::string text = HeaderLine(r.header) + "\n";
    std::size_t match = 0;
    std::size_t checkpoint = 0;
    auto before = [&](std::uint64_t frame) {
        for (;;) {
            const bool matchDue = match < r.matches.size() && r.matches[match].frame < frame;
            const bool checkpointDue =
                checkpoint < r.checkpoints.size() && r.checkpoints[checkpoint].first < frame;
            if (matchDue && (!checkpointDue || r.matches[match].frame <= r.checkpoints[checkpoint].first)) {
                text += MatchLine(r.matches[match++]) + "\n";
            } else if (checkpointDue) {
                text +=
                    CheckpointLine(r.checkpoints[checkpoint].first, r.checkpoints[checkpoint].second) + "\n";
                ++checkpoint;
            } else {
                break;
            }
        }
    };
    for (const RecordedFrame& frame : r.frames) {
        before(frame.frame);
        text += FrameLine(frame) + "\n";
    }
    before(UINT64_MAX);
    return text + EndLine(r.end) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedRecording parsed = ParseRecording(text);
    if (!parsed.recording) {
        if (parsed.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const ParsedRecording again = ParseRecording(Rewrite(*parsed.recording));
    if (!again.recording) std::abort();
    const Recording& a = *parsed.recording;
    const Recording& b = *again.recording;
    if (a.frames.size() != b.frames.size() || !(a.matches == b.matches) || a.checkpoints != b.checkpoints ||
        a.end.frames != b.end.frames || a.end.physicsHash != b.end.physicsHash ||
        a.header.startFiles != b.header.startFiles || a.header.seed != b.header.seed)
        std::abort();
    return 0;
}
