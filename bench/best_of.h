#pragma once
// The best wall time of a number of runs, in seconds: the benchmarks compare
// the best of each side, so a run disturbed by the machine counts least.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

namespace bench {

inline double Best(int runs, const std::function<void()>& run) {
  double best = 1e99;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    best = std::min(best, timer.nsecsElapsed() / 1e9);
  }
  return best;
}

}  // namespace bench
