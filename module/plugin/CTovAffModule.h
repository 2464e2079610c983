#pragma once
// The module's lifetime: the process-wide objects made on first use (account list,
// server list, part catalogue, pane context) register how they are released, and the
// library's unload releases them in reverse order of their making.
namespace CTovAffModule {

using ReleaseFunction = void (*)();

// Called by an object's maker right after making it.
void atUnload(ReleaseFunction release);
// Runs every registered release, most recent first, and forgets them. Called once when
// the library is unloaded (or the process ends).
void releaseAll();

// The one form of a process-wide store of type T: made by make on the first get, and
// handed to release when the module unloads (after which a get makes a new one).
// Instantiated only inside the module's own sources, so there is one slot per store.
template <class T>
class FirstUse {
public:
    using Make = T* (*)();
    using Release = void (*)(T*);

    static T* get(Make make, Release release)
    {
        if (!s_object) {
            s_release = release;
            // Registered once made: a store whose making asks for other stores is
            // released before them.
            s_object = make();
            atUnload(&releaseNow);
        }
        return s_object;
    }
    // The store when it has been made, else null (nothing is made).
    static T* peek() { return s_object; }

private:
    static void releaseNow()
    {
        T* object = s_object;
        s_object = nullptr;
        if (object)
            s_release(object);
    }

    static inline T* s_object = nullptr;
    static inline Release s_release = nullptr;
};

} // namespace CTovAffModule
