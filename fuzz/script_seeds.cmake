# Writes script_fuzz's seeds from docs/headless.md: each fenced example, and
# the commands of its tables one a line. The first byte of a seed is the
# target's repeat count: "@" is 40h, once. Findings follow, written out here.
#   cmake -DDOC=docs/headless.md -DOUT=corpus/script -P script_seeds.cmake
file(STRINGS ${DOC} lines)
file(MAKE_DIRECTORY ${OUT})
set(inside FALSE)
set(block "")
set(commands "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^```")
    if(inside)
      math(EXPR count "${count} + 1")
      file(WRITE ${OUT}/doc-example-${count} "@${block}")
      set(block "")
    endif()
    if(inside)
      set(inside FALSE)
    else()
      set(inside TRUE)
    endif()
  elseif(inside)
    string(APPEND block "${line}\n")
  elseif(line MATCHES "^\\| `([^`]+)`")
    string(APPEND commands "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${OUT}/doc-commands "@${commands}")
# A finding: 117 bytes of "type" lines, which the repeat byte EFh (2^15 times)
# makes 3.8 MB of; parsed a stroke a character, they held over 500 MB.
string(ASCII 239 repeat32768)
file(WRITE ${OUT}/type-lines
     "${repeat32768}type Quintaro, issue 1: the reader's own words\ntype 0123456789 !?.,:'()-+=/ abcdefghij\ntype The end of the line, ok \n")
