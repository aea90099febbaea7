#include "model/scene.h"

namespace kestrix {

Scene scene;

}  // namespace kestrix
