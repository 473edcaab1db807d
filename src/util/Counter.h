#pragma once
// A countdown that rewinds itself: each tick takes an amount off what
// remains, and when nothing remains the counter marks its end and starts the
// next cycle full again (a cooldown ticked by the frame time).
//
//   Counter cooldown = 1.0f;
//   cooldown.Tick(Time::deltaTime());
//   if (cooldown.isEnd) Fire();
//
// `counter + amount` and `counter - amount` both tick by `amount` (and
// change the counter); converting a counter to float gives its threshold.
namespace Vantor::Utils {

class Counter {
  public:
    Counter(float full) : threshold(full), rest(full) {}  // NOLINT: a float is a counter

    // Counts down by `amount` and returns what remains. A tick after the end
    // clears isEnd; reaching 0 sets isEnd and rewinds rest to the threshold.
    float Tick(float amount) {
        isEnd = false;
        isStarted = true;
        rest -= amount;
        if (rest <= 0.0f) {
            isEnd = true;
            rest = threshold;
        }
        return rest;
    }
    float operator+(float amount) { return Tick(amount); }
    float operator-(float amount) { return Tick(amount); }

    // Ends the cycle at once.
    void Stop() {
        isEnd = true;
        rest = threshold;
    }
    // Back to a full, unstarted counter.
    void Reset() {
        isStarted = false;
        isEnd = false;
        rest = threshold;
    }
    // 1 at the end of a cycle, else the part of the threshold used.
    float completion() const { return isEnd ? 1.0f : 1.0f - rest / threshold; }
    explicit operator float() const { return threshold; }

    float threshold;
    float rest;
    bool isStarted = false;
    bool isEnd = false;
};

}  // namespace Vantor::Utils
