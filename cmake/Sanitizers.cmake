# KELMOR_SANITIZER: "" (none), "address" (ASan + UBSan) or "thread" (TSan).
set(KELMOR_SANITIZER "" CACHE STRING "Sanitizer for the test build: address or thread")

if(KELMOR_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(KELMOR_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT KELMOR_SANITIZER STREQUAL "")
    message(FATAL_ERROR "KELMOR_SANITIZER must be empty, address or thread")
endif()
