# Language level, warnings and the flags that make the arithmetic the same on every machine.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-fwrapv -ffp-contract=off -Wall -Wextra -Wshadow -Wformat=2)
# Records are zero-extended on purpose when only their leading fields are named.
add_compile_options(-Wno-missing-field-initializers)
# A printer's format attribute does not follow it into a template, which is harmless.
add_compile_options(-Wno-ignored-attributes)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(CHROMA_EQ_WERROR)
    add_compile_options(-Werror)
endif()

if(CHROMA_EQ_SANITIZE)
    add_compile_options(-fsanitize=${CHROMA_EQ_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${CHROMA_EQ_SANITIZE})
endif()

# An index past a std::array inside a larger struct is invisible to the address sanitizer.
add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
