// The sim split into units run by worker processes: the unit list and its
// seeds, the merge, the results' line form, the pool's handling of workers
// that answer, refuse, lie or die (with small shell workers), and the program
// giving the same report in one process and in several.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimTool.h"
#include "app/SimWorkers.h"
#include "support/RunProgram.h"

namespace {

using Vantor::ThrowType;
using Vantor::App::SimUnit;
using Kind = Vantor::App::SimUnit::Kind;

// Keeps the order of the full list, which the checks on consecutive parts depend on.
std::vector<SimUnit> UnitsOf(const std::vector<SimUnit>& units, Kind kind) {
    std::vector<SimUnit> picked;
    for (const SimUnit& unit : units)
        if (unit.kind == kind) picked.push_back(unit);
    return picked;
}

TEST(SimUnits, PartsCoverEveryCountOnceWithSeedsOfThePartAlone) {
    Vantor::App::SimOptions options;
    options.seed = 77;
    // Two full units and a remainder make every group split into three parts. With 125 throws per
    // unit, the size the descriptions below show, 260 throws become 125, 125 and 10.
    options.throws = 2 * Vantor::App::kSimThrowsPerUnit + 10;
    options.matches = 2 * Vantor::App::kSimMatchesPerUnit + 1;
    const std::vector<SimUnit> units = Vantor::App::SimUnits(options);

    struct Case {
        Kind kind;
        std::size_t groups;  // boards × types, lengths, difficulties
        std::int32_t total, size;
    };
    // The group counts are 2 boards × 4 throw types, 3 swipe lengths and 8 difficulties.
    for (const Case& c : {Case{Kind::OpponentThrows, 8, options.throws, Vantor::App::kSimThrowsPerUnit},
                          Case{Kind::PlayerSwipes, 3, options.throws, Vantor::App::kSimThrowsPerUnit},
                          Case{Kind::Matches, 8, options.matches, Vantor::App::kSimMatchesPerUnit}}) {
        const std::vector<SimUnit> picked = UnitsOf(units, c.kind);
        ASSERT_EQ(picked.size(), c.groups * 3) << static_cast<int>(c.kind);
        std::map<std::int32_t, std::uint64_t> seedOfFirst;
        // A group seen for the first time reads as 0, so its first part has to start at 0. After
        // that each part must start where the one before it ended.
        std::map<std::string, std::int32_t> covered;  // group -> next first expected
        for (const SimUnit& unit : picked) {
            const std::string group = std::to_string(unit.board) + "/" +
                                      std::to_string(static_cast<int>(unit.type)) + "/" +
                                      std::to_string(unit.length) + "/" + std::to_string(unit.difficulty);
            EXPECT_EQ(unit.first, covered[group]) << group << ": parts follow each other with no gap";
            // Only the last part may be short: with 260 throws and 125 per unit, the part starting
            // at 250 gets min(125, 10) = 10.
            EXPECT_EQ(unit.count, std::min(c.size, c.total - unit.first)) << group;
            covered[group] = unit.first + unit.count;
            // Every group's part k has the same seed (the seed alone for matches).
            auto [it, added] = seedOfFirst.emplace(unit.first, unit.seed);
            // emplace leaves an existing entry alone, so every later group is compared with the
            // seed the first group had for the part at that position.
            EXPECT_EQ(it->second, unit.seed) << group << " part at " << unit.first;
        }
        ASSERT_EQ(covered.size(), c.groups);
        for (const auto& [group, end] : covered) EXPECT_EQ(end, c.total) << group;
        ASSERT_EQ(seedOfFirst.size(), 3u);
        EXPECT_EQ(seedOfFirst.at(0), 77u) << "the first part keeps the seed itself";
        // Distinct seeds are asked of throws and swipes only: with equal seeds, each part would
        // repeat the same throws and add nothing to the sample.
        if (c.kind != Kind::Matches) {
            const std::set<std::uint64_t> distinct{seedOfFirst.at(0), seedOfFirst.at(c.size),
                                                   seedOfFirst.at(2 * c.size)};
            EXPECT_EQ(distinct.size(), 3u) << "each part throws its own bags";
        }
    }

    // The list depends on the options alone; another seed moves the later parts' seeds.
    EXPECT_EQ(Vantor::App::SimUnits(options).size(), units.size());
    options.seed = 78;
    const std::vector<SimUnit> other = Vantor::App::SimUnits(options);
    EXPECT_NE(UnitsOf(other, Kind::OpponentThrows)[1].seed, UnitsOf(units, Kind::OpponentThrows)[1].seed);
}

TEST(SimUnits, DescriptionsNameThePartAndItsRange) {
    Vantor::App::SimOptions options;
    // Enough for a second, short part per throw group. Positions count from 0 in the units but
    // from 1 in the names, so a part with first 125 and count 5 reads "126-130".
    options.throws = 130;
    options.matches = 12;
    const std::vector<SimUnit> units = Vantor::App::SimUnits(options);
    std::set<std::string> names;
    for (const SimUnit& unit : units) names.insert(Vantor::App::DescribeSimUnit(unit));
    EXPECT_EQ(names.size(), units.size()) << "every unit has its own name";
    for (const char* name :
         {"opponent throws, big board, Good, throws 126-130",
          "opponent throws, standard board, Bad, throws 1-125", "player swipes, length best, swipes 1-125",
          "player swipes, length 800, swipes 126-130", "matches against God, matches 11-12"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(SimUnits, MergeSumsThePartsOfEachGroup) {
    Vantor::App::SimOptions options;
    // Must agree with the match units below, which hold 3 + 1 matches, because the rates and means
    // are taken over this number.
    options.matches = 4;
    std::vector<SimUnit> units(6);
    std::vector<Vantor::App::SimUnitResult> results(6);
    // The fields run kind, board, type, length, difficulty, first, count, seed. Board 1 is the big
    // one, and lengths 1 and 2 are the best and longest swipes.
    units[0] = {Kind::OpponentThrows, 1, ThrowType::Good, 0, 0, 0, 3, 1};
    results[0].tally.counts = {1, 0, 2, 0, 0};
    units[1] = {Kind::OpponentThrows, 1, ThrowType::Good, 0, 0, 3, 2, 2};
    results[1].tally.counts = {0, 0, 1, 1, 0};
    units[2] = {Kind::PlayerSwipes, 0, ThrowType::Bad, 2, 0, 0, 4, 1};
    results[2].tally.counts = {4, 0, 0, 0, 0};
    units[3] = {Kind::PlayerSwipes, 0, ThrowType::Bad, 1, 0, 0, 2, 1};
    results[3].tally.counts = {0, 0, 0, 2, 0};
    units[4] = {Kind::Matches, 0, ThrowType::Bad, 0, 5, 0, 3, 1};
    results[4].won = 2;
    results[4].playerTotal = 30;
    results[4].opponentTotal = 12;
    units[5] = {Kind::Matches, 0, ThrowType::Bad, 0, 5, 3, 1, 1};
    results[5].won = 1;
    results[5].playerTotal = 6;
    results[5].opponentTotal = 8;

    const Vantor::App::SimReport report = Vantor::App::MergeSimUnits(options, units, results);
    const auto good = static_cast<std::size_t>(ThrowType::Good);
    // The two parts are added value by value: {1, 0, 2, 0, 0} + {0, 0, 1, 1, 0} = {1, 0, 3, 1, 0}.
    EXPECT_EQ(report.throws.big[good].counts, (std::array<std::int32_t, 5>{1, 0, 3, 1, 0}));
    EXPECT_EQ(report.throws.standard[good].throws(), 0) << "the other board keeps nothing";
    EXPECT_EQ(report.player.longest.counts[0], 4);
    EXPECT_EQ(report.player.best.counts[3], 2);
    EXPECT_EQ(report.player.shortest.throws(), 0);
    EXPECT_EQ(report.winRate.matchesPerDifficulty, 4);
    // Totals are added before dividing, so parts of unequal size weigh correctly: 2 + 1 wins of 4
    // give 0.75, 30 + 6 points give a mean of 9, and 12 + 8 give 5. Averaging the two parts' own
    // rates, 2/3 and 1, would give about 0.83.
    EXPECT_DOUBLE_EQ(report.winRate.rate[5], 0.75);
    EXPECT_DOUBLE_EQ(report.winRate.playerMean[5], 9.0);
    EXPECT_DOUBLE_EQ(report.winRate.opponentMean[5], 5.0);
    // A difficulty without units reports 0.
    EXPECT_DOUBLE_EQ(report.winRate.rate[4], 0.0);
}

TEST(SimUnits, ResultLinesReadBackAndRefuseOtherText) {
    Vantor::App::SimUnitResult result;
    result.tally.counts = {3, 1, 4, 1, 5};
    result.won = 9;
    result.playerTotal = 26;
    result.opponentTotal = 53;
    result.unfinished = 5;
    // The quotes check that the text is escaped, since an error message travels inside the same
    // line as the numbers.
    result.error = "could not \"boot\"";
    const std::string line = Vantor::App::SimUnitResultText(result);
    // Workers send each answer as one line, so a newline in the text would be taken for the end of
    // the answer.
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    const auto back = Vantor::App::ParseSimUnitResult(line);
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(back->tally.counts, result.tally.counts);
    EXPECT_EQ(back->won, 9);
    EXPECT_EQ(back->playerTotal, 26);
    EXPECT_EQ(back->opponentTotal, 53);
    EXPECT_EQ(back->unfinished, 5);
    EXPECT_EQ(back->error, result.error);
    // Valid JSON isn't enough: an object with missing fields or a field of the wrong type is
    // refused too, so a partial answer can't be read as a result full of zeros.
    for (const char* text :
         {"", "{}", "[1,2]", "{\"counts\":[1,2,3,4,5],\"won\":1}", "{\"counts\":\"x\"}", "oops"})
        EXPECT_FALSE(Vantor::App::ParseSimUnitResult(text).has_value()) << text;
}

// A pool of shell workers running `script` (descriptor 3 is the answer line).
Vantor::App::WorkerPool ShellPool(const std::string& script, std::int32_t workers) {
    Vantor::App::WorkerPool pool;
    pool.executable = "/bin/sh";
    // The script reads one unit index per line from its standard input and writes "index payload"
    // lines to descriptor 3.
    pool.arguments = {"-c", script};
    pool.workers = workers;
    return pool;
}

std::string Describe(std::size_t unit) {
    return "part " + std::to_string(unit);
}

// The order is a shuffled 0 to 6, and the worker counts cover one worker, several, and more
// workers than there are units.
TEST(SimWorkerPool, EveryUnitIsAnsweredOnceWhateverTheWorkerCount) {
    const std::vector<std::size_t> order = {4, 0, 3, 1, 2, 6, 5};
    for (std::int32_t workers : {1, 3, 20}) {
        std::map<std::size_t, std::string> answers;
        // The callback's return value decides whether the run goes on: an empty string accepts the
        // answer, any other text is a refusal. RunUnitsInWorkers itself returns an empty string on
        // success.
        const std::string failure = Vantor::App::RunUnitsInWorkers(
            ShellPool("while read i; do echo \"$i done-$i\" >&3; done", workers), order,
            [&](std::size_t unit, const std::string& payload) {
                EXPECT_TRUE(answers.emplace(unit, payload).second) << "unit " << unit << " answered twice";
                return std::string();
            },
            Describe);
        EXPECT_EQ(failure, "") << workers;
        ASSERT_EQ(answers.size(), order.size()) << workers;
        for (const auto& [unit, payload] : answers) EXPECT_EQ(payload, "done-" + std::to_string(unit));
    }
}

TEST(SimWorkerPool, AFaultStopsTheRunAndNamesTheUnit) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<const char*> message;
    };
    // The first two scripts stop before answering, so the message must name the unit the worker
    // was holding. The third puts a 9 before the index, answering 2 as 92; with two workers either
    // one may be caught first, so only the start of the unit's name is checked. The exit 6 case
    // answers everything, which shows that a worker's exit code counts even after its last answer.
    const std::vector<Case> cases = {
        {"dies on a unit",
         "while read i; do if [ $i = 2 ]; then kill -9 $$; fi; echo \"$i ok\" >&3; done",
         {"killed by signal 9", "while running unit 2 (part 2)"}},
        {"exits on a unit",
         "while read i; do if [ $i = 3 ]; then exit 4; fi; echo \"$i ok\" >&3; done",
         {"exited with code 4", "while running unit 3 (part 3)"}},
        {"answers another unit",
         "while read i; do echo \"9$i ok\" >&3; done",
         {"unreadable answer", "(part "}},
        {"answers without a payload", "while read i; do echo \"$i\" >&3; done", {"unreadable answer"}},
        {"fails after its last unit",
         "while read i; do echo \"$i ok\" >&3; done; exit 6",
         {"exited with code 6 after its last unit"}},
        {"is refused", "while read i; do echo \"$i bad\" >&3; done", {"failed in worker", "refused: bad"}},
    };
    for (const Case& c : cases) {
        const std::string failure = Vantor::App::RunUnitsInWorkers(
            ShellPool(c.script, 2), {0, 1, 2, 3, 4},
            [](std::size_t, const std::string& payload) {
                // Only the last script sends "bad"; its refusal text has to appear in the failure
                // the pool returns.
                return payload == "bad" ? std::string("refused: bad") : std::string();
            },
            Describe);
        for (const char* part : c.message)
            EXPECT_NE(failure.find(part), std::string::npos) << c.what << ": " << failure;
    }
}

TEST(SimWorkerPool, AProgramThatCannotStartIsReported) {
    Vantor::App::WorkerPool pool;
    pool.executable = "/nonexistent/worker";
    pool.workers = 2;
    const std::string failure = Vantor::App::RunUnitsInWorkers(
        pool, {0}, [](std::size_t, const std::string&) { return std::string(); }, Describe);
    // Workers are numbered from 1 in messages.
    EXPECT_NE(failure.find("could not start worker 1 (/nonexistent/worker)"), std::string::npos) << failure;
}

// Feeds `input` to ServeUnits and returns its exit code and what it wrote.
std::pair<int, std::string> Serve(const std::string& input) {
    // One pipe carries the indices in and the other the answers out. Everything runs in a single
    // thread and the answers are read only after ServeUnits returns, so both texts must stay small
    // enough for a pipe's buffer.
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    // The whole input is written first and the write end then closed, which is how ServeUnits
    // learns that no more indices will come.
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    const int code = Vantor::App::ServeUnits(in[0], out[1],
                                             [](std::size_t unit) { return "r" + std::to_string(unit * 2); });
    ::close(in[0]);
    ::close(out[1]);
    // Reading goes on until end of file, which comes only once the write end of this pipe has been
    // closed, hence the close just before.
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    return {code, written};
}

TEST(SimWorkerPool, AWorkerAnswersEachIndexInTurnAndRefusesOtherInput) {
    // The callback doubles the index, so 3 is answered with "3 r6". Answers keep the order of the
    // input, and an empty input is a normal end with code 0.
    EXPECT_EQ(Serve("3\n0\n12\n"), (std::pair<int, std::string>{0, "3 r6\n0 r0\n12 r24\n"}));
    EXPECT_EQ(Serve(""), (std::pair<int, std::string>{0, ""}));
    // Answers given before the bad line stand, but nothing after it is run: index 2 gets no
    // answer.
    EXPECT_EQ(Serve("1\nx\n2\n"), (std::pair<int, std::string>{1, "1 r2\n"}));
    // Without its newline a final "2" could be the start of a longer number, so it is refused
    // rather than run.
    EXPECT_EQ(Serve("1\n2"), (std::pair<int, std::string>{1, "1 r2\n"})) << "an index cut short";
}

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// The program with its output and error streams kept apart.
ProgramRun RunProgram(const std::string& arguments) {
    // mkstemp writes the final name over the X's, so this must be a writable array. Only the name
    // is needed, and the descriptor is closed at once.
    char errPath[] = "/tmp/simworkers-err-XXXXXX";
    const int fd = ::mkstemp(errPath);
    if (fd >= 0) ::close(fd);
    // The error stream goes to the file so that the captured output holds the report alone, and
    // "exit $?" hands the program's own exit code on as the shell's.
    const testsupport::ProgramResult result =
        testsupport::RunCornhole(arguments + " 2>" + std::string(errPath) + " ; exit $?");
    ProgramRun run{result.exitCode, result.output, {}};
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::remove(errPath);
    return run;
}

// Seeds belong to the units and not to the workers, so sharing the units out must not change a
// single character, in the JSON form or in the tables.
TEST(SimProgram, OneProcessAndSeveralWorkersPrintTheSameReport) {
    const std::string sim = "sim --seed 5 --throws 2 --matches 1";
    for (const char* form : {" --json", ""}) {
        const ProgramRun alone = RunProgram(sim + form + " --jobs 1");
        const ProgramRun shared = RunProgram(sim + form + " --jobs 4");
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        ASSERT_EQ(shared.exitCode, 0) << shared.err;
        EXPECT_FALSE(alone.out.empty());
        EXPECT_EQ(alone.out, shared.out) << form;
    }
}

TEST(SimProgram, AWorkerThatDiesFailsTheSimAndNamesItsUnit) {
    // Builds the same unit list as the program will, from the same two counts, so that index 9
    // means the same unit in both. The seed can stay at its default because the description
    // doesn't include it.
    Vantor::App::SimOptions options;
    options.throws = 2;
    options.matches = 1;
    const std::vector<SimUnit> units = Vantor::App::SimUnits(options);
    const std::size_t victim = 9;
    // One part per group gives 8 + 3 + 8 = 19 units, so index 9 exists. The number is repeated in
    // the --kill-unit argument below, and the two must change together.
    ASSERT_LT(victim, units.size());
    const ProgramRun run = RunProgram("sim --seed 5 --throws 2 --matches 1 --jobs 3 --kill-unit 9");
    EXPECT_EQ(run.exitCode, 1);
    // The report may be printed only once all units are in; a run that lost a worker leaves the
    // output empty and explains itself on the error stream.
    EXPECT_EQ(run.out, "") << "no partial report";
    const std::string named = "while running unit 9 (" + Vantor::App::DescribeSimUnit(units[victim]) + ")";
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("killed by signal 9"), std::string::npos) << run.err;
}

}  // namespace
