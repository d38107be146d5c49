#pragma once

namespace engine {
class Engine;
}

namespace ozla {

/// After the first frame of `--stage`: the stage scene is loaded and the heroine is in it. Otherwise the run is
/// reported as failed and ends, since nothing could be played (a broken stage scene, build list or heroine template).
bool CheckStagePlayable(engine::Engine& _engine, int _world, int _stage);

}  // namespace ozla
