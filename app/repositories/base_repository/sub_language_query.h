#pragma once

#include "app/network/api_client.h"

namespace brevane {

// The sub-language rule of the catalog and order reads: while the multinational switch is on the
// query carries "sub_lang" with the sub-language, sent empty when none is set; while it is off
// the key is left out altogether. The desktop (Windows or Linux) reads config.json, a handheld its
// stored preferences.
void appendSubLanguage(QueryParameters &query);

} // namespace brevane
