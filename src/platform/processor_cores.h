#pragma once

namespace vesk {

// The processor cores this process may run on, at least 1: the cores of its affinity mask where the
// system tells them (a program started under `taskset -c 0,1` on a machine of 16 cores gets 2),
// else the machine's. Thread pools size themselves by it: a thread beyond those cores only waits
// for one and holds memory meanwhile.
int UsableProcessorCores();

}  // namespace vesk
