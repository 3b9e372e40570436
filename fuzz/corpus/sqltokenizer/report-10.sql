SELECT 7 banda,
       C.NUMERO_CAMARA ||' - '||C.descricao camara,
       DA.SIGLA classificacao_rastreabilidade,
       7 classificados,
       7 desclassificados,
       7,
       7
