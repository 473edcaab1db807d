// Cost of writing and reading the saved file: a typical record (sixteen entries
// per list) and a large one (ten thousand entries per list).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"

namespace {

Vantor::SavedDatas MakeRecord(std::int32_t listLength) {
    Vantor::SavedDatas r;
    r.softCurrency = 123456789;
    // The quotes need escaping in JSON and the last two bytes are one UTF-8 character, so the text
    // path handles more than plain letters.
    r.playerName = "Player \"One\" \xC3\xA9";
    r.gameWonCount = 420;
    r.totalScore = 98765;
    // The loop walks pointers to the members, so it fills the record itself and not copies.
    for (auto* list : {&r.gameWonMissionClearArray, &r.throwCountMissionClearArray,
                       &r.cornholeCountMissionClearArray, &r.totalScoreMissionClearArray,
                       &r.tournamentDoneCountMissionClearArray, &r.contentUnlockedCountMissionClearArray}) {
        // The list must be given a value before (*list)-> may reach into it; it starts empty.
        list->emplace();
        // Every third flag is true: for 16 entries those at 0, 3, 6, 9, 12 and 15.
        for (std::int32_t i = 0; i < listLength; ++i) (*list)->push_back(i % 3 == 0);
    }
    for (auto* list : {&r.federationDefeated, &r.nationsDefeated, &r.unlockedBags, &r.unlockedBoards,
                       &r.unlockedCharacters, &r.unlockedFxs}) {
        list->emplace();
        for (std::int32_t i = 0; i < listLength; ++i) (*list)->push_back(i);
    }
    return r;
}

// The record is built once, untimed; each pass then pays for both the JSON text and the file
// encoding.
void Encode(benchmark::State& state) {
    const Vantor::SavedDatas record = MakeRecord(static_cast<std::int32_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string file = Vantor::SaveFile::Encode(record.ToJson());
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// Each pass undoes both layers in turn, file to text and text to record, on one file encoded
// before timing starts.
void Decode(benchmark::State& state) {
    const std::string file =
        Vantor::SaveFile::Encode(MakeRecord(static_cast<std::int32_t>(state.range(0))).ToJson());
    for (auto _ : state) {
        Vantor::SaveFile::DecodeResult decoded = Vantor::SaveFile::Decode(file);
        Vantor::SavedDatasReadResult parsed = Vantor::SavedDatas::FromJson(decoded.text);
        benchmark::DoNotOptimize(parsed);
    }
    // Throughput counts the encoded file's bytes, as in Encode, so the two rates can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

}  // namespace

// The argument arrives as state.range(0), the length of each of the twelve lists: 192 or 120,000
// entries in total.
BENCHMARK(Encode)->Arg(16)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decode)->Arg(16)->Arg(10000)->Unit(benchmark::kMicrosecond);
