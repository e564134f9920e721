/*
 * Holds named texts in one process-wide map behind a mutex. The first call that gets past the null
 * checks builds the map from the environment, and a later change to that variable goes unseen.
 */
#include "platform/system_properties.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "chroma_eq/types.h"

namespace awb {
namespace {

class PropertyStore {
public:
    explicit PropertyStore(const char* assignments)
    {
        std::string_view rest = assignments ? assignments : "";
        while (!rest.empty()) {
            const std::string_view pair = rest.substr(0, rest.find(','));
            // The last pair has no comma after it, so the step is capped at what is left. For
            // "a=1,b,c=2" the loop stores a and c and skips b, which has no equals sign.
            rest.remove_prefix(std::min(pair.size() + 1, rest.size()));
            if (const size_t equals = pair.find('='); equals != std::string_view::npos)
                set(pair.substr(0, equals), pair.substr(equals + 1));
        }
    }

    int get(std::string_view name, char* value) const
    {
        const std::scoped_lock lock(mutex_);
        const auto found = values_.find(name);
        if (found == values_.end())
            return 0;
        std::memcpy(value, found->second.c_str(), found->second.size() + 1);
        return static_cast<int>(found->second.size());
    }

    bool set(std::string_view name, std::string_view value)
    {
        // The size must leave room for the terminator, which get copies along with the text.
        if (value.size() >= AWB_PROPERTY_VALUE_SIZE)
            return false;
        const std::scoped_lock lock(mutex_);
        if (!value.empty())
            values_.insert_or_assign(std::string(name), std::string(value));
        else if (const auto found = values_.find(name); found != values_.end())
            values_.erase(found);
        return true;
    }

private:
    mutable std::mutex mutex_;
    // The transparent comparator lets find take a string_view without building a string, which
    // keeps get free of allocation.
    std::map<std::string, std::string, std::less<>> values_;
};

PropertyStore& store()
{
    static PropertyStore instance(std::getenv("CHROMA_EQ_PROPERTIES"));
    return instance;
}

} // namespace

int system_property_get(const char* name, char* value)
{
    if (!value)
        return 0;
    // The store leaves the buffer alone when the name is absent, so the empty text is written
    // first.
    value[0] = '\0';
    return name ? store().get(name, value) : 0;
}

int system_property_set(const char* name, const char* value)
{
    return name && store().set(name, value ? value : "") ? 0 : -1;
}

} // namespace awb
