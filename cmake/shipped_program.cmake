# How each installed program is linked: statically or not, as LUMVANE_STATIC says, and without the
# compilers' notes, which a package does not ship.

find_program(LUMVANE_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)

function(lumvane_shipped_program target)
  # A static link keeps lumvane's start-up to a few thousand instructions and a handful of system
  # calls; sanitizers need the dynamic loader. (Windows links everything statically or nothing.)
  if(LUMVANE_STATIC AND NOT LUMVANE_SANITIZE AND NOT WIN32)
    target_link_options(${target} PRIVATE -static)
  endif()
  # Every object, the C library's start files among them, leaves the compiler's name and version in
  # a .comment section.
  if(NOT WIN32 AND LUMVANE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${LUMVANE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
