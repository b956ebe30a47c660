;;; eglot_test.el --- Emacs with eglot against korvan-lsp, in batch mode.
;; Run by editor_test.py with KORVAN_LSP (the server), KORVAN_ROOT (a
;; workspace of main.asm and gfx.asm) and KORVAN_PART ("diagnostics" or
;; "navigation").

;; Debian's eglot and the newer project and xref it needs, without
;; package.el (-Q).
(dolist (dir (file-expand-wildcards "/usr/share/emacs/site-lisp/elpa/*"))
  (when (file-directory-p dir) (add-to-list 'load-path dir)))
(require 'eglot)
(require 'flymake)
(require 'xref)

(defvar korvan-failed 0)
(defun korvan-check (what ok &optional detail)
  (princ (format "%s%s%s\n" (if ok "ok    " "FAIL  ") what (if ok "" (format ": %S" detail))))
  (unless ok (setq korvan-failed (1+ korvan-failed))))

(defun korvan-wait (predicate &optional seconds)
  "Lets the server's messages in until PREDICATE holds or SECONDS pass."
  (let ((deadline (+ (float-time) (or seconds 10))))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))

(defvar korvan-server (getenv "KORVAN_LSP"))
(defvar korvan-root (file-name-as-directory (getenv "KORVAN_ROOT")))
(defvar korvan-part (getenv "KORVAN_PART"))
(setq eglot-server-programs `((asm-mode . (,korvan-server))))
(setq eglot-sync-connect t eglot-connect-timeout 10 xref-prompt-for-identifier nil)
(setq flymake-no-changes-timeout 0.1)

(defun korvan-open (name)
  (find-file (expand-file-name name korvan-root))
  (asm-mode)
  ;; eglot-ensure waits for a command loop that batch mode does not run.
  (unless (eglot-current-server) (apply #'eglot (eglot--guess-contact)))
  (korvan-wait (lambda () (eglot-current-server)))
  (current-buffer))

(defun korvan-messages ()
  (mapcar #'flymake-diagnostic-text (flymake-diagnostics)))

(let ((main (korvan-open "main.asm")))
  (korvan-check "eglot connected" (eglot-current-server))
  (if (equal korvan-part "diagnostics")
      (progn
        (korvan-check "the main file's diagnostic, with the assembler's message"
                      (korvan-wait (lambda () (seq-some (lambda (m) (string-suffix-p "Label not found: nowhere" m))
                                                                        (korvan-messages))))
                      (korvan-messages))
        (let ((d (car (flymake-diagnostics))))
          (korvan-check "at the name"
                        (and d (equal (buffer-substring (flymake-diagnostic-beg d) (flymake-diagnostic-end d))
                                      "nowhere"))
                        d))
        (with-current-buffer (korvan-open "gfx.asm")
          (korvan-check "the included file's diagnostic, through its main"
                        (korvan-wait (lambda () (seq-some (lambda (m) (string-match-p "Illegal instruction" m))
                                                          (korvan-messages))))
                        (korvan-messages))))
    (with-current-buffer main
      (goto-char (point-min))
      (search-forward "gfx.clear")
      (backward-char 2)
      (call-interactively #'xref-find-definitions)
      (korvan-check "definition across files opens gfx.asm"
                    (korvan-wait (lambda () (equal (buffer-file-name) (expand-file-name "gfx.asm" korvan-root))))
                    (buffer-file-name))
      (korvan-check "at the label" (and (= (line-number-at-pos) 2) (= (current-column) 0))
                    (list (line-number-at-pos) (current-column))))))

(ignore-errors (eglot-shutdown (eglot-current-server)))
(princ (if (= korvan-failed 0) "all passed\n" (format "%d failed\n" korvan-failed)))
(kill-emacs (if (= korvan-failed 0) 0 1))
