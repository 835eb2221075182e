# Warnings on and clean for everything the project compiles. The ci preset
# turns them into errors, so a new warning stops the test command.
option(QUINTARO_WARNINGS_AS_ERRORS "Treat every compiler warning as an error" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)

# Warnings switched off, each for its reason:
# -Wmissing-field-initializers: structs are filled with designated initializers
#   that name only the fields a call cares about (RunOptions{.mouse = false});
#   the others keep their default member initializers, which is what we want.
add_compile_options(-Wno-missing-field-initializers)

if(QUINTARO_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(QUINTARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
