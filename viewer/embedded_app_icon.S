/* The program's icon file, carried in its read-only data. */
    .section .rodata
    .balign 4
    .global gelmor_icon_file_begin
    .global gelmor_icon_file_end
gelmor_icon_file_begin:
    .incbin GELMOR_ICON_FILE_PATH
gelmor_icon_file_end:
    .section .note.GNU-stack,"",@progbits
