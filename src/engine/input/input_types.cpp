/*
 * Defines an empty registration hook, so calling it changes nothing.
 */
#include "engine/input/input_types.hpp"

namespace engine {

void RegisterInputTypes() {}

}  // namespace engine
