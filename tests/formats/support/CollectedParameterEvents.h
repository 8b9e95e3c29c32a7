#pragma once

#include "formats/clap/ClapAbi.h"

#include <cstdint>
#include <vector>

namespace ClapTests
{

/** The parameter events a CLAP host takes from the plug-in's output list: type, id and value
    (0 for gestures) of each, in order. */
struct CollectedParameterEvents
{
    std::vector<uint16_t> types;
    std::vector<clap_id> ids;
    std::vector<double> values;
    int refuseAfter = -1; // how many events the host takes before its queue is full

    const clap_output_events_t* get()
    {
        list.ctx = this;
        list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* e)
        {
            auto& self = *static_cast<CollectedParameterEvents*> (l->ctx);
            if (self.refuseAfter >= 0 && (int) self.types.size() >= self.refuseAfter)
                return false;
            self.types.push_back (e->type);
            self.ids.push_back (reinterpret_cast<const clap_event_param_gesture_t*> (e)->param_id);
            self.values.push_back (e->type == clapEventParamValue ? reinterpret_cast<const clap_event_param_value_t*> (e)->value : 0.0);
            return true;
        };
        return &list;
    }

    clap_output_events_t list {};
};

} // namespace ClapTests
