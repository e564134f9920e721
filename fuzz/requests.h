// Every request that a host can make of one camera, each with records that are valid until the input edits them.
#pragma once

#include "fuzz/rig.h"

namespace fuzz {

/// Makes the request with this control id or debug control id.
void request(Rig& rig, std::uint32_t id, Input& input);
/// The same with nothing edited.
void request(Rig& rig, std::uint32_t id);
/// Makes a request of the input's choice.
void any_request(Rig& rig, Input& input);

/// Posts the inputs of every assist.
void post_assists(Rig& rig);
/// Sound frames with every assist fed, under conditions of the input's choice.
void film(Rig& rig, Input& input);
/// Asks for all that the last frame can tell.
void read_results(Rig& rig);

/// Windows of any number and geometry, mostly few for speed.
awb_stat_config_t choose_windows(Input& input);

} // namespace fuzz
