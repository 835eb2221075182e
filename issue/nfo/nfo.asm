; NFO.COM - the information screen of QUINTARO issue 4.
;
; A tiny real-mode DOS program: it clears the text screen, draws a framed
; 80x25 page with the issue's facts straight into video memory, waits for a
; key, clears the screen again and goes back to DOS.
;
; Build:  nasm -f bin -o NFO.COM nfo.asm

        org     100h

ATTR_BACK       equ     17h     ; grey on blue: the page itself
ATTR_FRAME      equ     1Bh     ; light cyan on blue
ATTR_TITLE      equ     1Eh     ; yellow on blue
ATTR_HEAD       equ     1Fh     ; white on blue
ATTR_TEXT       equ     17h     ; grey on blue
ATTR_NAME       equ     1Eh     ; yellow on blue
ATTR_PHONE      equ     1Ah     ; light green on blue
ATTR_NOTE       equ     13h     ; cyan on blue
ATTR_KEY        equ     1Fh     ; white on blue

CENTRE          equ     0FFh    ; column value: centre the text on the row
END_OF_TABLE    equ     0FFh    ; row value: no more texts

start:
        cld
        ; A monochrome adapter keeps its mode 7 and its memory at B000h;
        ; everything else gets colour text mode 3 at B800h.
        mov     ah, 0Fh
        int     10h
        mov     bx, 0B800h
        mov     cl, 3
        cmp     al, 7
        jne     .set_mode
        mov     bx, 0B000h
        mov     cl, 7
.set_mode:
        mov     [video_mode], cl
        mov     es, bx
        xor     ah, ah
        mov     al, cl
        int     10h                     ; setting the mode clears the screen

        mov     ah, 01h                 ; hide the cursor
        mov     cx, 2000h
        int     10h

        ; Paint the whole page.
        xor     di, di
        mov     cx, 80*25
        mov     ax, (ATTR_BACK << 8) | ' '
        rep     stosw

        ; The frame: double lines all round, one double and one single
        ; rule across.
        mov     dx, 0                   ; row 0
        mov     si, frame_top
        call    draw_row
        mov     dx, 1
.sides:
        mov     si, frame_side
        call    draw_row
        inc     dx
        cmp     dx, 24
        jb      .sides
        mov     dx, 4
        mov     si, frame_rule
        call    draw_row
        mov     dx, 20
        mov     si, frame_thin
        call    draw_row
        mov     dx, 24
        mov     si, frame_bottom
        call    draw_row

        mov     si, texts
        call    draw_texts

        xor     ah, ah                  ; wait for any key
        int     16h

        xor     ah, ah                  ; clear the screen, cursor back
        mov     al, [video_mode]
        int     10h

        mov     ax, 4C00h
        int     21h

; draw_row: fill screen row DX with the left character, 78 middle
; characters and the right character of the 3-byte pattern at SI, in the
; frame colour. Keeps DX.
draw_row:
        push    dx
        mov     ax, 160
        mul     dx
        mov     di, ax
        pop     dx
        mov     ah, ATTR_FRAME
        lodsb
        stosw
        mov     al, [si]
        mov     cx, 78
        rep     stosw
        mov     al, [si+1]
        stosw
        ret

; draw_texts: write the table at SI. Each entry is a row, a column (or
; CENTRE), a colour and a zero-terminated text; a row of END_OF_TABLE ends
; the table.
draw_texts:
.entry:
        lodsb
        cmp     al, END_OF_TABLE
        je      .done
        mov     dh, al                  ; row
        lodsb
        mov     dl, al                  ; column
        lodsb
        mov     bh, al                  ; colour
        cmp     dl, CENTRE
        jne     .place
        mov     bx, si                  ; measure the text
        xor     cx, cx
.measure:
        cmp     byte [bx], 0
        je      .measured
        inc     bx
        inc     cx
        jmp     .measure
.measured:
        mov     dl, 80
        sub     dl, cl
        shr     dl, 1
        mov     bh, [si-1]              ; the colour again (BX was reused)
.place:
        mov     al, dh                  ; DI := (row * 80 + column) * 2
        mov     bl, 80
        mul     bl
        xor     dh, dh
        add     ax, dx
        shl     ax, 1
        mov     di, ax
        mov     ah, bh
.copy:
        lodsb
        test    al, al
        jz      .entry
        stosw
        jmp     .copy
.done:
        ret

video_mode      db      3

frame_top       db      0C9h, 0CDh, 0BBh
frame_side      db      0BAh, ' ', 0BAh
frame_rule      db      0CCh, 0CDh, 0B9h
frame_thin      db      0C7h, 0C4h, 0B6h
frame_bottom    db      0C8h, 0CDh, 0BCh

texts:
        db      1, CENTRE, ATTR_TITLE
        db      0B0h, 0B1h, 0B2h, '   Q  U  I  N  T  A  R  O   ', 0B2h, 0B1h, 0B0h, 0
        db      2, CENTRE, ATTR_HEAD, 'the disk magazine for PC sceners', 0
        db      3, CENTRE, ATTR_NOTE
        db      0FEh, ' issue 4 ', 0FEh, ' spring 1993 ', 0FEh, ' made with love, coffee and a kettle ', 0FEh, 0

        db      5, 4, ATTR_HEAD, 'THE CREW', 0
        db      5, 43, ATTR_HEAD, 'CALL US', 0
        db      6, 4, ATTR_FRAME, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0
        db      6, 43, ATTR_FRAME, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0

        db      7, 4, ATTR_NAME, 'Wavelet', 0
        db      7, 15, ATTR_TEXT, 'editor, code, reader', 0
        db      8, 4, ATTR_NAME, 'Saffron', 0
        db      8, 15, ATTR_TEXT, 'pictures, fonts', 0
        db      9, 4, ATTR_NAME, 'Krill', 0
        db      9, 15, ATTR_TEXT, 'music, music column', 0
        db      10, 4, ATTR_NAME, 'Dr. Mungo', 0
        db      10, 15, ATTR_TEXT, 'news and rumours', 0
        db      11, 4, ATTR_NAME, 'Tarragon', 0
        db      11, 15, ATTR_TEXT, 'reviews, charts', 0
        db      12, 4, ATTR_NAME, 'Nixie', 0
        db      12, 15, ATTR_TEXT, 'mail, swapping, boards', 0

        db      7, 43, ATTR_NAME, 'THE BYTE BARN', 0
        db      7, 59, ATTR_PHONE, '+99-12-555 0142', 0
        db      8, 45, ATTR_NOTE, 'world HQ, 14400, 24 hours', 0
        db      9, 43, ATTR_NAME, 'RUSTBUCKET', 0
        db      9, 59, ATTR_PHONE, '+99-31-555 8830', 0
        db      10, 45, ATTR_NOTE, 'demos and modules, 9600', 0
        db      11, 43, ATTR_NAME, 'THE SUMP PUMP', 0
        db      11, 59, ATTR_PHONE, '+99-47-555 2071', 0
        db      12, 45, ATTR_NOTE, 'tunes for Krill, 14400', 0

        db      14, 4, ATTR_HEAD, 'WRITE FOR US', 0
        db      15, 4, ATTR_FRAME, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0C4h, 0
        db      16, 4, ATTR_TEXT, 'Articles, pictures, modules, news, rumours and lies: leave a mail to', 0
        db      17, 4, ATTR_TEXT, 'any of the crew on the boards above. Issue 5 needs writers, a second', 0
        db      18, 4, ATTR_TEXT, 'coder and somebody who can spell. Votes for the charts go to Tarragon.', 0

        db      21, CENTRE, ATTR_HEAD, 'Thank you for reading QUINTARO ! See you at the next party.', 0
        db      22, CENTRE, ATTR_NOTE, 'Greetings to every group, board and swapper who keeps the scene alive.', 0
        db      23, CENTRE, ATTR_KEY, 0AFh, ' press any key ', 0AEh, 0

        db      END_OF_TABLE
