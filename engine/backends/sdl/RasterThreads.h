// Where Mesa's software rasteriser (llvmpipe) runs its workers. It keeps one
// worker thread for each core the process may use and wakes them all for each
// frame, while the main thread still holds a core. With no idle core left,
// the kernel puts the last one woken beside another worker, and there they
// share one core for the whole frame while the main thread's core idles: on
// a machine of two cores about every other frame took twice as long. Held to
// a core each, no worker waits for another. Only on two cores: on more, a
// pair sharing one costs little and a held worker cannot leave a core that
// other work is using. Found by name, on Linux only; a phone's GPU has no
// such threads.
#pragma once
#include <optional>
#include <vector>

namespace lum::sdl {

// The CPU each worker is held to, for the workers numbered `workers` (as
// Mesa names them) and the CPUs the process may use: worker n on the n-th
// CPU, round again when there are more workers than CPUs. None on more than
// two CPUs, or when there are more CPUs than workers (then one is idle
// whenever they wake): the kernel places them as it likes.
std::optional<std::vector<int>> coresForWorkers(const std::vector<int>& workers, const std::vector<int>& cpus);

// The rasteriser's workers held as above, or given back every CPU of the
// process; after a context on llvmpipe is made (its workers exist by then).
void holdRasterWorkersApart();

}  // namespace lum::sdl
