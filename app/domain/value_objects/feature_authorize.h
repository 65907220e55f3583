#pragma once

namespace brevane {

// What a guarded screen element needs: the authority level a staff member must reach.
struct FeatureAuthorize
{
    int requiredLevel = 0;

    bool operator==(const FeatureAuthorize &) const = default;
};

} // namespace brevane
