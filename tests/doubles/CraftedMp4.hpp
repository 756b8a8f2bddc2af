#pragma once
// MP4 files of a few hundred bytes whose sample tables declare millions of
// samples: one video track of 64 x 64 and, on request, a composition-offset
// run, an edit list that replays the track, a chapter track, a fragment, or
// more video tracks after the first.
// No sample holds a picture; the files test what a demuxer makes of the
// counts they declare.

#include "doubles/HeifBoxes.hpp"

#include <cstdint>
#include <string>

namespace zentrel::testing {

struct CraftedMp4 {
    std::uint32_t samples = 1;          // in the time-to-sample and size tables, each of one byte
    bool sizeTable = false;             // the sizes listed one by one (the list cut short) rather than one for all
    std::uint32_t compositionRun = 0;   // samples of one composition-offset run
    std::uint32_t editReplays = 0;      // edit-list entries, each replaying the whole track
    std::uint32_t chapterSamples = 0;   // samples of a chapter track the video track names
    std::uint32_t fragmentSamples = 0;  // samples of one track run in a movie fragment
    std::uint32_t crowdTracks = 0;      // further video tracks after the first, each of crowdSamples samples
    std::uint32_t crowdSamples = 0;
};

inline std::string fullBox(std::string_view type, std::string_view body) { return heifBox(type, std::string(4, '\0') + std::string(body)); }

inline std::string craftedTrack(std::uint32_t id, std::string_view handler, std::uint32_t samples, const CraftedMp4& mp4,
                                const std::string& extra) {
    const std::string zeros4(4, '\0'), matrix = bigEndian(0x10000, 4) + std::string(12, '\0') + bigEndian(0x10000, 4) +
                                                std::string(12, '\0') + bigEndian(0x40000000, 4);
    const auto entry = heifBox("mp4v", std::string(6, '\0') + bigEndian(1, 2) + std::string(16, '\0') + bigEndian(64, 2) +
                                           bigEndian(64, 2) + bigEndian(0x480000, 4) + bigEndian(0x480000, 4) + zeros4 +
                                           bigEndian(1, 2) + std::string(32, '\0') + bigEndian(0x18, 2) + bigEndian(0xFFFF, 2));
    std::string tables = fullBox("stsd", bigEndian(1, 4) + entry) + fullBox("stts", bigEndian(1, 4) + bigEndian(samples, 4) + bigEndian(1, 4)) +
                         fullBox("stsc", bigEndian(1, 4) + bigEndian(1, 4) + bigEndian(samples, 4) + bigEndian(1, 4)) +
                         fullBox("stsz", bigEndian(mp4.sizeTable ? 0 : 1, 4) + bigEndian(samples, 4)) +
                         fullBox("stco", bigEndian(1, 4) + bigEndian(8, 4));
    if (mp4.compositionRun) tables += fullBox("ctts", bigEndian(1, 4) + bigEndian(mp4.compositionRun, 4) + zeros4);
    std::string edits;
    for (std::uint32_t i = 0; i < mp4.editReplays; ++i) edits += bigEndian(samples, 4) + zeros4 + bigEndian(0x10000, 4);
    const auto media = fullBox("mdhd", zeros4 + zeros4 + bigEndian(1, 4) + bigEndian(samples, 4) + zeros4) +
                       fullBox("hdlr", zeros4 + std::string(handler) + std::string(13, '\0')) +
                       heifBox("minf", fullBox("vmhd", std::string(8, '\0')) +
                                           heifBox("dinf", fullBox("dref", bigEndian(1, 4) + heifBox("url ", bigEndian(1, 4)))) +
                                           heifBox("stbl", tables));
    return heifBox("trak", fullBox("tkhd", zeros4 + zeros4 + bigEndian(id, 4) + zeros4 + bigEndian(samples, 4) +
                                               std::string(16, '\0') + matrix + bigEndian(64 << 16, 4) + bigEndian(64 << 16, 4)) +
                               (mp4.editReplays ? heifBox("edts", fullBox("elst", bigEndian(mp4.editReplays, 4) + edits)) : "") +
                               extra + heifBox("mdia", media));
}

inline std::string craftedMp4(const CraftedMp4& mp4) {
    const std::string zeros4(4, '\0');
    auto movie = fullBox("mvhd", zeros4 + zeros4 + bigEndian(1, 4) + bigEndian(mp4.samples, 4) + bigEndian(0x10000, 4) +
                                     bigEndian(0x100, 2) + std::string(10 + 36 + 24, '\0') + bigEndian(3, 4));
    movie += craftedTrack(1, "vide", mp4.samples, mp4, mp4.chapterSamples ? heifBox("tref", heifBox("chap", bigEndian(2, 4))) : "");
    if (mp4.chapterSamples) movie += craftedTrack(2, "text", mp4.chapterSamples, CraftedMp4{}, "");
    for (std::uint32_t i = 0; i < mp4.crowdTracks; ++i) movie += craftedTrack(3 + i, "vide", mp4.crowdSamples, CraftedMp4{}, "");
    std::string fragment;
    if (mp4.fragmentSamples) {
        movie += heifBox("mvex", fullBox("trex", bigEndian(1, 4) + bigEndian(1, 4) + bigEndian(1, 4) + bigEndian(1, 4) + zeros4));
        fragment = heifBox("moof", fullBox("mfhd", bigEndian(1, 4)) +
                                       heifBox("traf", heifBox("tfhd", bigEndian(0x020000, 4) + bigEndian(1, 4)) +
                                                           fullBox("trun", bigEndian(mp4.fragmentSamples, 4))));
    }
    return heifBox("ftyp", "isom" + zeros4 + "isommp41") + heifBox("moov", movie) + fragment + heifBox("mdat", std::string(64, '\x11'));
}

}  // namespace zentrel::testing
