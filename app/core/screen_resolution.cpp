#include "app/core/screen_resolution.h"

namespace brevane {

ScreenResolution ScreenResolution::fromJson(const Json &j)
{
    ScreenResolution r;
    r.width = static_cast<int>(json::optInt(j, "width"));
    r.height = static_cast<int>(json::optInt(j, "height"));
    return r;
}

Json ScreenResolution::toJson() const
{
    Json j = Json::object();
    j["width"] = width;
    j["height"] = height;
    return j;
}

size_t qHash(const ScreenResolution &r, size_t seed)
{
    return qHashMulti(seed, r.width, r.height);
}

} // namespace brevane
